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

struct SearchCase {
    const char* name;
    std::vector<std::string> doc;
    std::vector<SearchStep> steps;
    testbed::Config config = {};
};

std::ostream& operator<<(std::ostream& out, const SearchCase& c) { return out << c.name; }

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, PagesBellsAndHighlight) {
    const SearchCase& c = GetParam();
    SearchScreen screen(c.doc, highlight_settings(), "", c.config);
    expect_steps(screen, c.steps);
}

const std::string quail = "quail";  // in no line of any fixture

INSTANTIATE_TEST_SUITE_P(
    ChapterJump,
    Search,
    testing::Values(
        // The hit leaves the cursor on its row at the byte offset, 2, not the
        // highlight's column, 9.
        SearchCase{"F2 finds the first heading on the first page",
                   long_reading(),
                   {{keys::f2, 0, 0, heading_nul(4), std::pair{4, 2}}}},
        SearchCase{"F2 again and again through every heading and back",
                   long_reading(),
                   {
                       {keys::f2, 0, 0, heading_nul(4)},
                       {keys::f2, 192, 0, heading_nul(11)},  // line 203
                       {keys::f2, 360, 0, heading_nul(23)},  // line 383
                       {keys::f2, 0, 0, heading_nul(4)},     // wrapped to line 4, no bell
                   }},
        // In F0h, whatever status_attr says.
        SearchCase{"the monochrome highlight is reverse video",
                   long_reading(),
                   {{keys::f2, 0, 0, heading_nul(4)}},
                   monochrome()},
        // F3 looks for FFh. Without it in the document F3 misses and draws
        // from the line before its start.
        SearchCase{"F3 right after the hit on line 203 draws from that line",
                   long_reading(),
                   {{keys::f2 + keys::f2, 192, 0, heading_nul(11)}, {keys::f3, 203, 1, std::nullopt}}},
        SearchCase{"F3 with no hit shown draws the same page again",
                   long_reading(),
                   {{keys::pgdn, 24, 0, std::nullopt}, {keys::f3, 24, 1, std::nullopt}}},
        SearchCase{"F3 from a page whose top is the last line draws the page from line 0",
                   reading(25, {4}),
                   {{"22" + keys::enter, 24, 0, std::nullopt}, {keys::f3, 0, 1, std::nullopt}}},
        // The generator stores U+00A0 as FFh.
        SearchCase{"F3 finds an FFh byte",
                   planted({{30,
                             verse(30,
                                   "a\xFF"
                                   "b")}}),
                   {{keys::f3, 24, 0, Highlight{6, 16, "\xFF"}, std::pair{6, 9}}}},
        // After an F2 or F3 hit, a search that misses draws the page one line
        // higher, down to line 0.
        SearchCase{"a Find that misses after F2 moves the page up one line",
                   long_reading(),
                   {{keys::f2, 0, 0, heading_nul(4)},
                    {find(quail), 0, 1, std::nullopt},
                    {keys::f2 + keys::f2, 192, 1, heading_nul(11)},
                    {find(quail), 191, 2, std::nullopt}}},
        SearchCase{"a repeat after F2 and an empty Find moves the page up one line",
                   long_reading(),
                   {{keys::f2 + keys::f2, 192, 0, heading_nul(11)},
                    // Nothing drawn: the old highlight stays on the screen.
                    {"f" + keys::enter, 192, 0, heading_nul(11)},
                    {"r", 191, 1, std::nullopt}}},
        SearchCase{"the highlight stays until the page is drawn again",
                   long_reading(),
                   {{keys::f2, 0, 0, heading_nul(4)}, {" ", 0, 0, heading_nul(4)}, {keys::home, 0, 0, std::nullopt}}}),
    NameByText{});

INSTANTIATE_TEST_SUITE_P(
    Find,
    Search,
    testing::Values(
        SearchCase{"the date line is never searched",
                   planted({{0, "\t\t\t\t   Zephyr 1"}}),
                   {{find("zephyr"), 0, 1, {}}, {keys::pgdn + find("zephyr"), 24, 2, {}}}},
        SearchCase{"the page's own top line is not searched",
                   planted({{24, verse(24, "zephyr")}}),
                   {{keys::pgdn + find("zephyr"), 24, 1, {}}}},
        // Only a top line of 0 forbids the wrap: from line 1 it runs, and
        // its pass of line 1 alone finds the page's own top line.
        SearchCase{"a Find from the page at line 1 wraps to line 1",
                   planted({{1, verse(1, "zephyr")}}),
                   {{keys::down, 1, 0, {}}, {find("zephyr"), 0, 0, Highlight{1, 14, "zephyr"}}}},
        SearchCase{"capitals, small letters and mixed find the same line",
                   planted({{30, verse(30, "Zephyr")}}),
                   {{find("ZEPHYR"), 24, 0, verse_text(6, "Zephyr")},
                    {keys::home + find("zephyr"), 24, 0, verse_text(6, "Zephyr")},
                    {keys::home + find("zEpHyR"), 24, 0, verse_text(6, "Zephyr")}}},
        SearchCase{"a line in capitals is found by small letters",
                   planted({{30, verse(30, "ZEPHYR")}}),
                   {{find("zephyr"), 24, 0, verse_text(6, "ZEPHYR")}}},
        SearchCase{"the bracket does not find the brace", planted({{30, verse(30, "{x}")}}), {{find("[x]"), 0, 1, {}}}},
        SearchCase{"a line holding the text twice is one hit",
                   planted({{30, verse(30, "zephyr and zephyr")}, {50, verse(50, "zephyr")}}),
                   {{find("zephyr"), 24, 0, verse_text(6, "zephyr")}, {"r", 48, 0, verse_text(2, "zephyr")}}},
        // Line 31's length byte is 2Dh, '-': a compare running past line 30's
        // end would match "zeph-yr".
        SearchCase{"no match runs on into the next line",
                   planted({{30, verse(30, "and zeph")}, {31, "yr" + std::string(43, '.')}}),
                   {{find("zephyr"), 0, 1, {}}, {find("zeph-yr"), 0, 2, {}}}},
        // Each of the three marker bytes is looked for, each time it stands.
        SearchCase{"mark1 bytes before the hit take no column",
                   planted({{30, "\t\xE0x\xE0 zephyr"}}),
                   {{find("zephyr"), 24, 0, Highlight{6, 10, "zephyr"}}}},
        SearchCase{"mark2 bytes before the hit take no column",
                   planted({{30, "\t\xE1x\xE1 zephyr"}}),
                   {{find("zephyr"), 24, 0, Highlight{6, 10, "zephyr"}}}},
        SearchCase{"mark3 bytes before the hit take no column",
                   planted({{30, "\t\xE2x\xE2 zephyr"}}),
                   {{find("zephyr"), 24, 0, Highlight{6, 10, "zephyr"}}}},
        // Started on the page at 48: lines 49 to the end, then 1 to 47.
        SearchCase{"the wrapped pass, and the repeat that ends before the start line",
                   planted({{10, verse(10, "zephyr")}, {40, verse(40, "zephyr")}, {48, verse(48, "zephyr")}}),
                   {{keys::pgdn + keys::pgdn, 48, 0, {}},
                    {find("zephyr"), 0, 0, verse_text(10, "zephyr")},
                    {"r", 24, 0, verse_text(16, "zephyr")},
                    {"r", 24, 1, {}}}},
        // PgDn forgets where the search started, so the repeat's wrap tries
        // line 1 alone: the hit there, then a miss although line 6 holds it.
        SearchCase{"a repeat after paging on wraps to line 1 alone",
                   planted({{1, verse(1, "zephyr")}, {6, verse(6, "zephyr")}, {60, verse(60, "zephyr")}}),
                   {{keys::pgdn + keys::pgdn + find("zephyr"), 48, 0, verse_text(12, "zephyr")},
                    {keys::pgdn, 72, 0, {}},
                    {"r", 0, 0, Highlight{1, 14, "zephyr"}},
                    {"r", 0, 1, {}}}},
        SearchCase{"a repeat before any search misses on the same page",
                   planted({}),
                   {{"r", 0, 1, {}}, {keys::pgdn + "r", 24, 2, {}}}}),
    NameByText{});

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
