// The layout of a day's document, from text given here (no `bible` needed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dayview/generator.hpp"
#include "reading_document.hpp"

namespace dayview {
namespace {

// Pins the exact bytes of a day's document from the smallest part up: date line, chapter heading
// and verse lines are checked alone, then reading_document is checked to join them, and
// document_text to write a file that read_document takes back. The chapter references hold
// addresses of Book objects such as these two, so a book must outlive the references to it.
// Expected strings that hold a NUL are built with an explicit length, since a plain literal would
// end at the NUL.
const Book kLeviticus{"Leviticus", "Lev", 27};
const Book kNumbers{"Numbers", "Num", 36};

// With a TAB counted as 8 cells on an 80-column row, four TABs and three blanks put "February 1"
// at cell 35, and its 10 letters leave 35 behind it. "February 10" is one longer and gets one
// blank less: 34 before, 35 behind.
TEST(ReadingDocument, DateLineStandsCentred) {
    struct Case {
        int day;
        std::string line;
    };
    const Case cases[] = {
        {1, "\t\t\t\t   February 1"},
        {9, "\t\t\t\t   February 9"},
        {10, "\t\t\t\t  February 10"},
        {28, "\t\t\t\t  February 28"},
    };
    for (const Case& c : cases) EXPECT_EQ(date_line(c.day), c.line) << "day " << c.day;
    // Days run from 1 to 28; the numbers just outside are refused instead of being laid out.
    EXPECT_THROW(date_line(0), std::out_of_range);
    EXPECT_THROW(date_line(29), std::out_of_range);
}

TEST(ReadingDocument, HeadingHoldsNulNameAndNumberInFourColumns) {
    // TAB, blank and NUL are 3 bytes, the name 9, and the number is set right in 4 columns: 16 in
    // all. A three-digit chapter still keeps one blank before it.
    EXPECT_EQ(heading_line({&kLeviticus, 1}), std::string("\t \0Leviticus   1", 16));
    EXPECT_EQ(heading_line({&kLeviticus, 11}), std::string("\t \0Leviticus  11", 16));
    const Book psalms{"Psalms", "Psa", 150};
    EXPECT_EQ(heading_line({&psalms, 119}), std::string("\t \0Psalms 119", 13));
}

TEST(ReadingDocument, ShortVerseIsOneLine) {
    EXPECT_EQ(verse_lines(7, "And it was so."), std::vector<std::string>{"\t   7. And it was so."});
    // The text's occasional double and trailing blanks fold away.
    EXPECT_EQ(verse_lines(2, "Alleluia.  And her  smoke. "),
              std::vector<std::string>{"\t   2. Alleluia. And her smoke."});
}

TEST(ReadingDocument, LongVerseWrapsBetweenWordsWithinTheLimit) {
    std::string text;
    // Word i is 1 + i % 9 copies of one letter, with single blanks between, so the lengths vary
    // and the text can be put together again exactly.
    for (int i = 0; i < 60; ++i) text += (i ? " " : "") + std::string(1 + i % 9, 'a' + i % 26);
    const auto lines = verse_lines(176, text);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("\t   176. a "));
    // The prefix of verse 176 is a TAB, three blanks, "176." and a blank: 9 bytes.
    std::string rejoined = lines[0].substr(9);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), kMaxReadingRecord) << "line " << i;
        if (i == 0) continue;
        ASSERT_TRUE(lines[i].starts_with("\t  ")) << "line " << i;
        // A continuation line starts with a TAB and two blanks, so index 3 must already be the
        // next word.
        EXPECT_NE(lines[i][3], ' ') << "line " << i;
        // Wrapped only where the next word would not have fitted.
        const std::string first_word = lines[i].substr(3, lines[i].find(' ', 3) - 3);
        // A line of one word has no blank from index 3 on; the length is then npos - 3, which
        // substr cuts at the line's end.
        EXPECT_GT(lines[i - 1].size() + 1 + first_word.size(), kMaxReadingRecord) << "line " << i;
        rejoined += " " + lines[i].substr(3);
    }
    EXPECT_EQ(rejoined, text);
}

TEST(ReadingDocument, WordThatFillsALineExactlyStaysOnIt) {
    // "\t   1. " is 7 bytes: a 56-byte word makes the line exactly 63.
    const std::string word(56, 'w');
    EXPECT_EQ(verse_lines(1, word + " x"), (std::vector<std::string>{"\t   1. " + word, "\t  x"}));
    // A continuation line has 3 bytes of prefix, so 60 is the longest word that fits in 63; one of
    // 61 fits on no line and is refused, not split.
    EXPECT_THROW(verse_lines(1, std::string(61, 'w')), std::runtime_error);
}

TEST(ReadingDocument, DateThreeBlanksThenEachChapterFramedByBlanks) {
    const std::vector<ChapterText> chapters{
        {{&kLeviticus, 27}, {"These are the commandments."}},
        {{&kNumbers, 1}, {"And the LORD spake unto Moses.", "Take ye the sum."}},
    };
    // One blank line serves both as the end of a chapter's frame and the start of the next, and
    // none follows the last verse.
    const std::vector<std::string> expected{
        "\t\t\t\t  February 10",
        "",
        "",
        "",
        std::string("\t \0Leviticus  27", 16),
        "",
        "\t   1. These are the commandments.",
        "",
        std::string("\t \0Numbers   1", 14),
        "",
        "\t   1. And the LORD spake unto Moses.",
        "\t   2. Take ye the sum.",
    };
    EXPECT_EQ(reading_document(10, chapters), expected);
}

TEST(ReadingDocument, TextFileEndsEveryLineWithLf) {
    // The NUL is written like any other byte: 2 + 1 + 5 bytes make the 8 expected.
    EXPECT_EQ(document_text({"a", "", std::string("\t \0b", 4)}), std::string("a\n\n\t \0b\n", 8));
    // Read back as the generator reads it: blank lines become records of one blank.
    EXPECT_EQ(read_document("x", document_text({"a", "", "b"}), Encoding::cp437),
              (std::vector<std::string>{"a", " ", "b"}));
}

}  // namespace
}  // namespace dayview
