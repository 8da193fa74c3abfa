// One day's reading laid out as a document: a string per line, a blank line
// as an empty string (the generator makes it a record of one blank).
#pragma once

#include <string>
#include <vector>

#include "kjv_text.hpp"

namespace dayview {

inline constexpr std::size_t kMaxReadingRecord = 63;
inline constexpr int kDaysInFebruary = 28;
inline constexpr int kDaysBeforeFebruary = 31;

// Four TABs, then blanks that centre "February N" on the 80-column screen.
std::string date_line(int february_day);

// TAB, blank, NUL, the book's name and the chapter number right-aligned in
// four columns.
std::string heading_line(const ChapterRef& ref);

// TAB, three blanks, "N. " and the text, wrapped between words into
// continuation lines of TAB, two blanks and text, none over
// kMaxReadingRecord bytes.
std::vector<std::string> verse_lines(int verse_number, const std::string& text);

// The document of day 1..28 of February from its chapters' text.
std::vector<std::string> reading_document(int february_day, const std::vector<ChapterText>& chapters);

// The same, with the day's chapters read from `bible`.
std::vector<std::string> february_document(int february_day);

// The document as the text file the generator reads: every line ended by LF.
std::string document_text(const std::vector<std::string>& lines);

}  // namespace dayview
