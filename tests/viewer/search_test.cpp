// Search on the real build: the chapter jump (F2), F3, Find and its repeat,
// the passes and the wrap, hit and miss, and the highlight of the hit.
#include "case_names.h"
#include "dosbox.h"
#include "screen_fixture.h"
#include "search_screen.h"
#include "viewer_texts.h"

#include <algorithm>

#include <cctype>
#include <map>

namespace dayview_test {
namespace {

// A status colour without bit 3, so the highlight shows that bit set.
dayview::Settings highlight_settings() {
    dayview::Settings settings;
    settings.status_attr = 0x47;
    return settings;
}

// A shorter reading with the given lines replaced.
std::vector<std::string> planted(std::map<unsigned, std::string> lines) {
    std::vector<std::string> doc = reading(100, {4, 70});
    for (auto& [line, text] : lines) doc[line] = text;
    return doc;
}

TEST(SearchChapterJump, FirstHeadingOnTheFirstPage) {
    SearchScreen screen(long_reading(), highlight_settings());
    expect_steps(screen, {{keys::f2, 0, 0, heading_nul(4)}});
    EXPECT_EQ(screen.machine().peek8("hit_row"), 4);
    EXPECT_EQ(screen.machine().peek8("hit_offset"), 2);
    EXPECT_EQ(screen.machine().peek8("hit_column"), 9);
}

TEST(SearchChapterJump, AgainAndAgainThroughEveryHeadingAndBack) {
    SearchScreen screen(long_reading(), highlight_settings());
    expect_steps(screen,
                 {
                     {keys::f2, 0, 0, heading_nul(4)},
                     {keys::f2, 192, 0, heading_nul(11)},  // line 203
                     {keys::f2, 360, 0, heading_nul(23)},  // line 383
                     {keys::f2, 0, 0, heading_nul(4)},     // wrapped to line 4, no bell
                 });
}

TEST(SearchChapterJump, MonochromeHighlightIsReverseVideo) {
    SearchScreen screen(long_reading(), highlight_settings(), "", monochrome());
    ASSERT_TRUE(screen.press(keys::f2));
    EXPECT_EQ(screen.highlight(), heading_nul(4));  // in F0h, whatever status_attr says
}

// F3 looks for FFh, which no line holds: always a miss, drawn from the line
// before its start.
TEST(SearchNeverStoredByte, MissesAndDrawsFromTheLineBeforeItsStart) {
    {
        SCOPED_TRACE("right after the hit on line 203: that line at the top");
        SearchScreen screen(long_reading(), highlight_settings());
        expect_steps(screen, {{keys::f2 + keys::f2, 192, 0, heading_nul(11)}, {keys::f3, 203, 1, std::nullopt}});
    }
    {
        SCOPED_TRACE("no hit shown: the same page again");
        SearchScreen screen(long_reading(), highlight_settings());
        expect_steps(screen, {{keys::pgdn, 24, 0, std::nullopt}, {keys::f3, 24, 1, std::nullopt}});
    }
    {
        SCOPED_TRACE("the page's top line is the last line: the page from line 0");
        SearchScreen screen(reading(25, {4}), highlight_settings());
        expect_steps(screen, {{"22" + keys::enter, 24, 0, std::nullopt}, {keys::f3, 0, 1, std::nullopt}});
    }
}

struct FindCase {
    const char* name;
    std::map<unsigned, std::string> lines;  // planted into the reading
    std::vector<SearchStep> steps;
};

std::ostream& operator<<(std::ostream& out, const FindCase& c) { return out << c.name; }

class SearchFind : public testing::TestWithParam<FindCase> {};

TEST_P(SearchFind, PagesBellsAndHighlight) {
    const FindCase& c = GetParam();
    SearchScreen screen(planted(c.lines), highlight_settings());
    expect_steps(screen, c.steps);
}

const std::string quail = "quail";  // in no line of any fixture

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SearchFind,
    testing::Values(FindCase{"the date line is never searched",
                             {{0, "\t\t\t\t   Zephyr 1"}},
                             {{find("zephyr"), 0, 1, {}}, {keys::pgdn + find("zephyr"), 24, 2, {}}}},
                    FindCase{"the page's own top line is not searched",
                             {{24, verse(24, "zephyr")}},
                             {{keys::pgdn + find("zephyr"), 24, 1, {}}}},
                    // Only a top line of 0 forbids the wrap: from line 1 it runs, and
                    // its pass of line 1 alone finds the page's own top line.
                    FindCase{"a Find from the page at line 1 wraps to line 1",
                             {{1, verse(1, "zephyr")}},
                             {{keys::down, 1, 0, {}}, {find("zephyr"), 0, 0, Highlight{1, 14, "zephyr"}}}},
                    FindCase{"capitals, small letters and mixed find the same line",
                             {{30, verse(30, "Zephyr")}},
                             {{find("ZEPHYR"), 24, 0, verse_text(6, "Zephyr")},
                              {keys::home + find("zephyr"), 24, 0, verse_text(6, "Zephyr")},
                              {keys::home + find("zEpHyR"), 24, 0, verse_text(6, "Zephyr")}}},
                    FindCase{"a line in capitals is found by small letters",
                             {{30, verse(30, "ZEPHYR")}},
                             {{find("zephyr"), 24, 0, verse_text(6, "ZEPHYR")}}},
                    FindCase{
                        "the bracket does not find the brace", {{30, verse(30, "{x}")}}, {{find("[x]"), 0, 1, {}}}},
                    FindCase{"a line holding the text twice is one hit",
                             {{30, verse(30, "zephyr and zephyr")}, {50, verse(50, "zephyr")}},
                             {{find("zephyr"), 24, 0, verse_text(6, "zephyr")}, {"r", 48, 0, verse_text(2, "zephyr")}}},
                    // Line 31's length byte is 2Dh, '-': a compare running past line 30's
                    // end would match "zeph-yr".
                    FindCase{"no match runs on into the next line",
                             {{30, verse(30, "and zeph")}, {31, "yr" + std::string(43, '.')}},
                             {{find("zephyr"), 0, 1, {}}, {find("zeph-yr"), 0, 2, {}}}},
                    // Each of the three marker bytes is looked for, each time it stands.
                    FindCase{"mark1 bytes before the hit take no column",
                             {{30, "\t\xE0x\xE0 zephyr"}},
                             {{find("zephyr"), 24, 0, Highlight{6, 10, "zephyr"}}}},
                    FindCase{"mark2 bytes before the hit take no column",
                             {{30, "\t\xE1x\xE1 zephyr"}},
                             {{find("zephyr"), 24, 0, Highlight{6, 10, "zephyr"}}}},
                    FindCase{"mark3 bytes before the hit take no column",
                             {{30, "\t\xE2x\xE2 zephyr"}},
                             {{find("zephyr"), 24, 0, Highlight{6, 10, "zephyr"}}}},
                    // Started on the page at 48: lines 49 to the end, then 1 to 47.
                    FindCase{"the wrapped pass, and the repeat that ends before the start line",
                             {{10, verse(10, "zephyr")}, {40, verse(40, "zephyr")}, {48, verse(48, "zephyr")}},
                             {{keys::pgdn + keys::pgdn, 48, 0, {}},
                              {find("zephyr"), 0, 0, verse_text(10, "zephyr")},
                              {"r", 24, 0, verse_text(16, "zephyr")},
                              {"r", 24, 1, {}}}},
                    // PgDn forgets where the search started, so the repeat's wrap tries
                    // line 1 alone: the hit there, then a miss although line 6 holds it.
                    FindCase{"a repeat after paging on wraps to line 1 alone",
                             {{1, verse(1, "zephyr")}, {6, verse(6, "zephyr")}, {60, verse(60, "zephyr")}},
                             {{keys::pgdn + keys::pgdn + find("zephyr"), 48, 0, verse_text(12, "zephyr")},
                              {keys::pgdn, 72, 0, {}},
                              {"r", 0, 0, Highlight{1, 14, "zephyr"}},
                              {"r", 0, 1, {}}}},
                    FindCase{"a repeat before any search misses on the same page",
                             {},
                             {{"r", 0, 1, {}}, {keys::pgdn + "r", 24, 2, {}}}}),
    NameByText{});

// After an F2 or F3 hit, a search that misses draws the page one line
// higher, down to line 0.
TEST(SearchMissAfterChapterJump, MovesThePageUpOneLine) {
    SearchScreen screen(long_reading(), highlight_settings());
    expect_steps(screen,
                 {{keys::f2, 0, 0, heading_nul(4)},
                  {find(quail), 0, 1, std::nullopt},
                  {keys::f2 + keys::f2, 192, 1, heading_nul(11)},
                  {find(quail), 191, 2, std::nullopt}});
}

TEST(SearchMissAfterChapterJump, RepeatAfterAnEmptyFindToo) {
    SearchScreen screen(long_reading(), highlight_settings());
    expect_steps(screen,
                 {{keys::f2 + keys::f2, 192, 0, heading_nul(11)},
                  // Nothing drawn: the old highlight stays on the screen.
                  {"f" + keys::enter, 192, 0, heading_nul(11)},
                  {"r", 191, 1, std::nullopt}});
}

TEST(SearchHighlight, StaysUntilThePageIsDrawnAgain) {
    SearchScreen screen(long_reading(), highlight_settings());
    expect_steps(screen,
                 {{keys::f2, 0, 0, heading_nul(4)}, {" ", 0, 0, heading_nul(4)}, {keys::home, 0, 0, std::nullopt}});
    EXPECT_EQ(screen.machine().peek8("hit_shown"), 0);
}

// With "/s" and standard output redirected, the prompt, its echo, the bells
// and every page drawn go to the file: a DOS that nobody here wrote must
// give the same bytes for the same keys.
TEST(SearchInDosbox, SameOutputAsTheVirtualPc) {
    SKIP_WITHOUT_DOSBOX();
    const auto build = make_build(long_reading());
    // A Find that misses, F2 twice (lines 4 and 203), F3 missing, ESC.
    const std::string script = find(quail) + keys::f2 + keys::f2 + keys::f3 + keys::esc;
    testbed::Config config;
    config.stdout_redirected = true;
    testbed::Machine machine = start_viewer(build, " /s", config);
    machine.type(script);
    ASSERT_EQ(machine.run().stop, testbed::Stop::terminated);
    const std::string& out = machine.stdout_bytes();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\x07'), 2);
    EXPECT_EQ(machine.bells(), 2u);
    EXPECT_NE(out.find(fixtures::kFindPrompt + quail), std::string::npos);

    const DosboxRun run = run_in_dosbox(build, script, {.tail = " /s"});
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.stdout_bytes, out);
}

}  // namespace
}  // namespace dayview_test
