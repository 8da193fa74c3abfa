// The one-year reading plan: the Bible's 1,189 chapters in canonical order,
// spread evenly over the 365 days of the year.
#pragma once

#include <string_view>
#include <vector>

namespace dayview {

struct Book {
    std::string_view name;        // as the chapter heading shows it
    std::string_view bible_name;  // the abbreviation the `bible` program prints and accepts
    int chapters;
};

struct ChapterRef {
    const Book* book;
    int chapter;  // 1-based within the book
};

inline constexpr int kDaysInYear = 365;
inline constexpr int kChaptersInBible = 1189;

// Day d of the year (1..365) reads chapters floor((d-1)*1189/365)+1 to
// floor(d*1189/365), counted 1-based through the whole Bible.
int first_chapter_of_day(int day_of_year);
int last_chapter_of_day(int day_of_year);

// Chapter n (1..1189) of the whole Bible as book and chapter.
ChapterRef chapter_at(int chapter_number);

// The chapters of one day of the year, in reading order.
std::vector<ChapterRef> chapters_of_day(int day_of_year);

}  // namespace dayview
