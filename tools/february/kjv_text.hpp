// The text of the King James Version, read from Debian's `bible` program
// (package bible-kjv) at build time; nothing of it is kept in the sources.
#pragma once

#include <string>
#include <vector>

#include "reading_plan.hpp"

namespace dayview {

// The verses of one chapter, verse 1 first, each as `bible` gives it without
// its reference. Throws std::runtime_error when `bible` cannot be run or
// fails, or when it gives anything but that chapter's verses, numbered from
// 1, in printable ASCII.
std::vector<std::string> chapter_verses(const ChapterRef& ref);

struct ChapterText {
    ChapterRef ref;
    std::vector<std::string> verses;  // verse 1 first
};

// The text of every chapter of one day of the year, in reading order.
std::vector<ChapterText> day_text(int day_of_year);

}  // namespace dayview
