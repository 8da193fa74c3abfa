// The one-year reading plan: day ranges and the book table.
#include <gtest/gtest.h>

#include <string>

#include "reading_plan.hpp"

namespace dayview {
namespace {

// Checks that the reading plan cuts the Bible's chapters into one unbroken run for each day of the
// year, and that a running chapter number leads to the right book and chapter. The references that
// come back are turned into text such as "Leviticus 11" here, so that a failed comparison can be
// read at once. The book pointer is followed without a test, so a reference must name a book.
std::string name_of(const ChapterRef& ref) { return std::string(ref.book->name) + " " + std::to_string(ref.chapter); }

// Both ends are pinned and each day must start one past the end of the day before, so no chapter
// is left out or read twice; the second check keeps a day from being empty.
TEST(ReadingPlan, DaysCoverEveryChapterOnceInOrder) {
    EXPECT_EQ(first_chapter_of_day(1), 1);
    EXPECT_EQ(last_chapter_of_day(kDaysInYear), kChaptersInBible);
    for (int day = 2; day <= kDaysInYear; ++day) {
        EXPECT_EQ(first_chapter_of_day(day), last_chapter_of_day(day - 1) + 1) << "day " << day;
        EXPECT_LE(first_chapter_of_day(day), last_chapter_of_day(day)) << "day " << day;
    }
}

TEST(ReadingPlan, ChaptersOfChosenDays) {
    struct Case {
        int day_of_year;
        const char* first;
        const char* last;
    };
    // Days count through the year: February 10 is 31 + 10 = 41.
    const Case cases[] = {
        {1, "Genesis 1", "Genesis 3"},
        {32, "Leviticus 11", "Leviticus 14"},  // February 1
        {41, "Numbers 14", "Numbers 16"},      // February 10
        {58, "Deuteronomy 33", "Joshua 1"},    // February 27: across a book's end
        {59, "Joshua 2", "Joshua 5"},          // February 28
        {365, "Revelation 19", "Revelation 22"},
    };
    for (const Case& c : cases) {
        const auto chapters = chapters_of_day(c.day_of_year);
        ASSERT_FALSE(chapters.empty());
        EXPECT_EQ(name_of(chapters.front()), c.first) << "day " << c.day_of_year;
        EXPECT_EQ(name_of(chapters.back()), c.last) << "day " << c.day_of_year;
    }
}

// Genesis has 50 chapters, so 51 opens Exodus; 478 chapters stand before the first Psalm.
TEST(ReadingPlan, ChapterNumbersAcrossBookEnds) {
    EXPECT_EQ(name_of(chapter_at(1)), "Genesis 1");
    EXPECT_EQ(name_of(chapter_at(50)), "Genesis 50");
    EXPECT_EQ(name_of(chapter_at(51)), "Exodus 1");
    EXPECT_EQ(name_of(chapter_at(479)), "Psalms 1");
    EXPECT_EQ(name_of(chapter_at(kChaptersInBible)), "Revelation 22");
}

TEST(ReadingPlan, RefusesNumbersOutsideTheYearAndTheBible) {
    EXPECT_THROW(chapters_of_day(0), std::out_of_range);
    EXPECT_THROW(chapters_of_day(kDaysInYear + 1), std::out_of_range);
    EXPECT_THROW(chapter_at(0), std::out_of_range);
    EXPECT_THROW(chapter_at(kChaptersInBible + 1), std::out_of_range);
}

}  // namespace
}  // namespace dayview
