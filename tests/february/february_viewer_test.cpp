// February 1 of the February set, on the real build: the chapter jump through the
// day's headings, a Find into a later chapter, and the clone file under
// DOSBox. The text is nobody's here, so these catch what a fixture of our
// own would not.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "../viewer/search_screen.h"
#include "dayview/generator.hpp"
#include "dosbox.h"
#include "reading_document.hpp"

namespace dayview_test {
namespace {

constexpr int kDay = 1;

// The February set's settings, with the day's clone name.
dayview::Settings february_settings() {
    dayview::Settings settings;
    settings.doc_file_name = "FEB01.TXT";
    return settings;
}

class FebruaryFirst : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v bible > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "the bible program (Debian package bible-kjv) is not installed";
    }

    // The day's document as the generator reads it from the reading
    // command's file; made once, since every chapter is a run of `bible`.
    static const std::vector<std::string>& records() {
        static const std::vector<std::string> made = dayview::read_document(
            "FEB01.TXT", dayview::document_text(dayview::february_document(kDay)), dayview::Encoding::cp437);
        return made;
    }

    // The lines that hold a NUL, in order.
    static std::vector<unsigned> heading_lines() {
        std::vector<unsigned> lines;
        for (unsigned i = 0; i < records().size(); ++i)
            if (records()[i].find('\0') != std::string::npos) lines.push_back(i);
        return lines;
    }
};

TEST_F(FebruaryFirst, ChapterJumpWalksEveryHeadingInOrderAndWraps) {
    const std::vector<unsigned> headings = heading_lines();
    std::vector<std::string> texts;
    for (unsigned line : headings) texts.push_back(records()[line]);
    ASSERT_EQ(texts,
              (std::vector<std::string>{std::string("\t \0Leviticus  11", 16),
                                        std::string("\t \0Leviticus  12", 16),
                                        std::string("\t \0Leviticus  13", 16),
                                        std::string("\t \0Leviticus  14", 16)}));
    ASSERT_EQ(headings.front(), 4u);

    // Each hit on the aligned page that holds it, its NUL the one cell lit;
    // the last F2 finds nothing further and wraps to line 4 without a bell.
    std::vector<SearchStep> steps;
    for (unsigned line : headings) steps.push_back({keys::f2, line / 24 * 24, 0, heading_nul(int(line % 24))});
    steps.push_back({keys::f2, 0, 0, heading_nul(4)});
    SearchScreen screen(records(), february_settings());
    ASSERT_TRUE(screen.shows_page(0));
    expect_steps(screen, steps);
}

TEST_F(FebruaryFirst, FindLandsOnThePageOfALaterChapterWithTheWordLit) {
    // "leprosy" first stands in Leviticus 13, the day's third chapter; typed
    // with a capital, which the search folds like the text.
    const std::string word = "leprosy";
    unsigned line = 1;  // a Find from the first page starts behind line 0
    std::size_t offset = std::string::npos;
    for (; line < records().size(); ++line) {
        std::string folded = records()[line];
        for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
        if ((offset = folded.find(word)) != std::string::npos) break;
    }
    ASSERT_LT(line, records().size());
    const std::vector<unsigned> headings = heading_lines();
    ASSERT_GE(headings.size(), 2u);
    EXPECT_GT(line, headings[1]) << "not in a later chapter";
    EXPECT_GE(line, 24u) << "not on a later page";

    // Every byte before the hit is text or a TAB of 8 cells.
    int column = int(offset);
    for (std::size_t i = 0; i < offset; ++i) column += records()[line][i] == '\t' ? 7 : 0;
    SearchScreen screen(records(), february_settings());
    expect_steps(
        screen,
        {{find("Leprosy"), line / 24 * 24, 0, Highlight{int(line % 24), column, records()[line].substr(offset, 7)}}});
}

TEST_F(FebruaryFirst, CloneInDosboxIsTheDocumentWithTabsExpandedAndCrLf) {
    SKIP_WITHOUT_DOSBOX();
    std::string expected;
    for (const std::string& record : records()) {
        for (char c : record) c == '\t' ? expected.append(8, ' ') : expected.append(1, c);
        expected += "\r\n";
    }
    const auto run = run_in_dosbox(make_build(records(), february_settings()), keys::alt_f + "y" + keys::esc);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.return_code, 0);
    ASSERT_EQ(run.files.count("FEB01.TXT"), 1u);
    EXPECT_EQ(run.files.at("FEB01.TXT"), expected);
}

}  // namespace
}  // namespace dayview_test
