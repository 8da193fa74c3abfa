/*
 * Maps a day of the year to its chapters by arithmetic on one running chapter number, then finds
 * the book for each number in a fixed table. chapters_of_day takes the day's first and last number
 * and passes each number between them to chapter_at, which walks the table from the start. The
 * table's order is therefore the reading order, and its chapter counts decide where each book
 * begins. Days and chapter numbers out of range throw std::out_of_range.
 */
#include "reading_plan.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace dayview {
namespace {

// Each ChapterRef points into this table, which lives as long as the program, so the refs can be
// copied and kept freely.
constexpr std::array<Book, 66> kBooks{{
    {"Genesis", "Ge", 50},          {"Exodus", "Exo", 40},         {"Leviticus", "Lev", 27},
    {"Numbers", "Num", 36},         {"Deuteronomy", "Deu", 34},    {"Joshua", "Josh", 24},
    {"Judges", "Jdgs", 21},         {"Ruth", "Ruth", 4},           {"1 Samuel", "1Sm", 31},
    {"2 Samuel", "2Sm", 24},        {"1 Kings", "1Ki", 22},        {"2 Kings", "2Ki", 25},
    {"1 Chronicles", "1Chr", 29},   {"2 Chronicles", "2Chr", 36},  {"Ezra", "Ezra", 10},
    {"Nehemiah", "Neh", 13},        {"Esther", "Est", 10},         {"Job", "Job", 42},
    {"Psalms", "Psa", 150},         {"Proverbs", "Prv", 31},       {"Ecclesiastes", "Eccl", 12},
    {"Song of Solomon", "SSol", 8}, {"Isaiah", "Isa", 66},         {"Jeremiah", "Jer", 52},
    {"Lamentations", "Lam", 5},     {"Ezekiel", "Eze", 48},        {"Daniel", "Dan", 12},
    {"Hosea", "Hos", 14},           {"Joel", "Joel", 3},           {"Amos", "Amos", 9},
    {"Obadiah", "Obad", 1},         {"Jonah", "Jonah", 4},         {"Micah", "Mic", 7},
    {"Nahum", "Nahum", 3},          {"Habakkuk", "Hab", 3},        {"Zephaniah", "Zep", 3},
    {"Haggai", "Hag", 2},           {"Zechariah", "Zec", 14},      {"Malachi", "Mal", 4},
    {"Matthew", "Mat", 28},         {"Mark", "Mark", 16},          {"Luke", "Luke", 24},
    {"John", "John", 21},           {"Acts", "Acts", 28},          {"Romans", "Rom", 16},
    {"1 Corinthians", "1Cor", 16},  {"2 Corinthians", "2Cor", 13}, {"Galatians", "Gal", 6},
    {"Ephesians", "Eph", 6},        {"Philippians", "Phi", 4},     {"Colossians", "Col", 4},
    {"1 Thessalonians", "1Th", 5},  {"2 Thessalonians", "2Th", 3}, {"1 Timothy", "1Tim", 6},
    {"2 Timothy", "2Tim", 4},       {"Titus", "Titus", 3},         {"Philemon", "Phmn", 1},
    {"Hebrews", "Heb", 13},         {"James", "Jas", 5},           {"1 Peter", "1Pet", 5},
    {"2 Peter", "2Pet", 3},         {"1 John", "1Jn", 5},          {"2 John", "2Jn", 1},
    {"3 John", "3Jn", 1},           {"Jude", "Jude", 1},           {"Revelation", "Rev", 22},
}};

constexpr int total_chapters() {
    int total = 0;
    for (const Book& book : kBooks) total += book.chapters;
    return total;
}
// A mistyped chapter count that changes the total stops the build here, before chapter_at could
// walk past the last book.
static_assert(total_chapters() == kChaptersInBible);

void check_day(int day_of_year) {
    if (day_of_year < 1 || day_of_year > kDaysInYear)
        throw std::out_of_range("day of the year out of range: " + std::to_string(day_of_year));
}

}  // namespace

int first_chapter_of_day(int day_of_year) {
    check_day(day_of_year);
    // Multiplying before dividing keeps the fraction that spreads the chapters. Day 4 starts at 3
    // * 1189 / 365 + 1 = 10 and ends at 4 * 1189 / 365 = 13. Each day starts one past the previous
    // day's end, so no chapter is skipped or read twice.
    return (day_of_year - 1) * kChaptersInBible / kDaysInYear + 1;
}

int last_chapter_of_day(int day_of_year) {
    check_day(day_of_year);
    return day_of_year * kChaptersInBible / kDaysInYear;
}

ChapterRef chapter_at(int chapter_number) {
    if (chapter_number < 1 || chapter_number > kChaptersInBible)
        throw std::out_of_range("chapter number out of range: " + std::to_string(chapter_number));
    // The range check and the table's total keep this walk inside the table.
    const Book* book = kBooks.data();
    int rest = chapter_number;
    // Chapter 101 leaves 51 after Genesis and 11 after Exodus, which gives Leviticus 11. The test
    // is > and not >=, so chapter 50 stays the last of Genesis.
    while (rest > book->chapters) {
        rest -= book->chapters;
        ++book;
    }
    return {book, rest};
}

std::vector<ChapterRef> chapters_of_day(int day_of_year) {
    std::vector<ChapterRef> chapters;
    // With more chapters than days the range is never empty: a day has three or four chapters.
    for (int n = first_chapter_of_day(day_of_year); n <= last_chapter_of_day(day_of_year); ++n)
        chapters.push_back(chapter_at(n));
    return chapters;
}

}  // namespace dayview
