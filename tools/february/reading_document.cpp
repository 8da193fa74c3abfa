/*
 * Turns a day of February into the lines of a document, and those lines into one text.
 * february_document checks the day, gets the chapters from day_text and hands them to
 * reading_document, which puts the date line first and then a heading and wrapped verses for each
 * chapter. Joining the lines with document_text is a separate last step for the caller. No state
 * is kept between calls; a day out of range or a word too long for a line throws.
 */
#include "reading_document.hpp"

#include <sstream>
#include <stdexcept>

#include "dayview/generator.hpp"

namespace dayview {
namespace {

constexpr std::string_view kDateIndent = "\t\t\t\t";
constexpr std::string_view kVerseIndent = "\t   ";
constexpr std::string_view kContinuationIndent = "\t  ";

void check_february_day(int february_day) {
    if (february_day < 1 || february_day > kDaysInFebruary)
        throw std::out_of_range("day of February out of range: " + std::to_string(february_day));
}

}  // namespace

std::string date_line(int february_day) {
    check_february_day(february_day);
    const std::string date = "February " + std::to_string(february_day);
    // "February 1" has 10 characters, so it starts at column (80 - 10) / 2 = 35; the four TABs
    // reach 32, which leaves 3 blanks.
    const std::size_t centred_column = (kScreenColumns - date.size()) / 2;
    const std::size_t blanks = centred_column - kDateIndent.size() * kTabExpansion;
    return std::string(kDateIndent) + std::string(blanks, ' ') + date;
}

std::string heading_line(const ChapterRef& ref) {
    std::string number = std::to_string(ref.chapter);
    // Chapter 7 gets three blanks in front. The subtraction is unsigned and would wrap for more
    // than four digits; the plan's longest book has 150 chapters.
    number.insert(0, 4 - number.size(), ' ');
    // The NUL is what the viewer's chapter jump looks for.
    return std::string("\t \0", 3) + std::string(ref.book->name) + number;
}

std::vector<std::string> verse_lines(int verse_number, const std::string& text) {
    std::vector<std::string> lines;
    std::string line = std::string(kVerseIndent) + std::to_string(verse_number) + ". ";
    bool line_has_word = false;
    std::istringstream words(text);  // also folds the few double blanks of the text
    std::string word;
    while (words >> word) {
        // The 1 is the blank before the word. Without line_has_word, a long first word would push
        // out a line that holds only its indent.
        if (line_has_word && line.size() + 1 + word.size() > kMaxReadingRecord) {
            lines.push_back(line);
            line = kContinuationIndent;
            line_has_word = false;
        }
        if (line_has_word) line += ' ';
        line += word;
        line_has_word = true;
        if (line.size() > kMaxReadingRecord)
            throw std::runtime_error("verse " + std::to_string(verse_number) + ": a word too long for a line: " + word);
    }
    lines.push_back(line);
    return lines;
}

std::vector<std::string> reading_document(int february_day, const std::vector<ChapterText>& chapters) {
    // The date line and three blank lines; the third blank is also the one
    // that stands before every heading, so the first heading is line 4.
    std::vector<std::string> lines{date_line(february_day), "", ""};
    for (const ChapterText& chapter : chapters) {
        lines.push_back("");
        lines.push_back(heading_line(chapter.ref));
        lines.push_back("");
        for (std::size_t v = 0; v < chapter.verses.size(); ++v)
            for (std::string& line : verse_lines(static_cast<int>(v + 1), chapter.verses[v]))
                lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> february_document(int february_day) {
    // Checked before the sum: day 29 would become day 60, a valid day of the year, and its
    // chapters would be read for nothing.
    check_february_day(february_day);
    return reading_document(february_day, day_text(kDaysBeforeFebruary + february_day));
}

std::string document_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    return text;
}

}  // namespace dayview
