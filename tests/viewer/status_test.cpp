// The status line on row 24 and the page prompt over it, on the real build.
#include "case_names.h"
#include "navigate_script.h"
#include "screen_fixture.h"
#include "viewer_run.h"
#include "viewer_texts.h"

namespace dayview_test {
namespace {

using testbed::Cell;
using testbed::Config;
using testbed::Machine;
using testbed::Stop;

using fixtures::kNormalStatus;
using fixtures::kPagePrompt;
using fixtures::kPauseStatus;

constexpr uint8_t status_attr = 0x3A;
constexpr uint8_t text_attr = 0x1F;

std::vector<uint8_t> build(unsigned lines = 60) {
    dayview::Settings settings;
    settings.status_attr = status_attr;
    settings.text_attr = text_attr;
    return make_build(numbered_lines(lines), settings);
}

struct StatusCase {
    const char* name;
    const char* tail;
    Config config;
    const std::string* text;
    Cell column_79;                  // what the start-up clear left there
    uint8_t cursor_row, cursor_col;  // at the first page
};

std::ostream& operator<<(std::ostream& out, const StatusCase& c) { return out << c.name; }

class StatusLine : public testing::TestWithParam<StatusCase> {};

// 79 cells in status_attr; column 79 never painted. The arrows of bytes 18h
// and 19h stand on columns 68 and 69 of the normal text.
TEST_P(StatusLine, SeventyNineCellsInStatusAttr) {
    const StatusCase c = GetParam();
    const Machine m = start_viewer(build(), c.tail, c.config);
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_TRUE(row_is(m, 24, cells(*c.text, status_attr), c.column_79));
    EXPECT_EQ(m.cursor().row, c.cursor_row);
    EXPECT_EQ(m.cursor().col, c.cursor_col);
    // The BIOS paints it; nothing of it reaches standard output.
    EXPECT_EQ(m.stdout_bytes().find("ESC"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes,
                         StatusLine,
                         testing::Values(
                             // A direct page leaves the cursor where the painter did; a
                             // standard-output page ends at row 0, column 0 without a search hit.
                             StatusCase{"colour", "", {}, &kNormalStatus, {' ', text_attr}, 24, 78},
                             StatusCase{"monochrome", "", monochrome(), &kNormalStatus, {' ', 0x07}, 24, 78},
                             StatusCase{"/s redirected", " /s", redirected(), &kNormalStatus, {' ', text_attr}, 0, 0},
                             StatusCase{"/p redirected", " /p", redirected(), &kPauseStatus, {' ', text_attr}, 0, 0},
                             StatusCase{"/p on the console", " /p", {}, &kPauseStatus, {' ', text_attr}, 0, 0}),
                         NameByText{});

TEST(StatusLine, PauseTextRepaintedWithEveryPage) {
    Machine m = start_viewer(build(), " /p", redirected());
    m.set_cell(24, 10, {'#', 0x70});
    m.key(' ');
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.peek16("page_top"), 24);
    EXPECT_TRUE(row_is(m, 24, cells(kPauseStatus, status_attr), {' ', text_attr}));
}

// A digit opens the prompt over columns 44-54, through standard output: on
// the console the cells keep their attribute, so it shows in status_attr;
// redirected, it goes to the file and the status line stays. The field
// that follows starts empty, with the cursor on column 51.
struct PromptCase {
    const char* name;
    Config config;
    bool on_screen;
};

std::ostream& operator<<(std::ostream& out, const PromptCase& c) { return out << c.name; }

class PagePrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(PagePrompt, OverColumns44To54WithTheCursorOn51) {
    const PromptCase c = GetParam();
    Machine m = start_viewer(build(), "", c.config);
    m.key('3');
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    std::string shown = kNormalStatus;
    if (c.on_screen) shown.replace(44, 11, kPagePrompt);
    EXPECT_TRUE(row_is(m, 24, cells(shown, status_attr), {' ', text_attr}));
    EXPECT_EQ(m.stdout_bytes(), c.on_screen ? "" : kPagePrompt);
    EXPECT_EQ(m.cursor().row, 24);
    EXPECT_EQ(m.cursor().col, 51);
    EXPECT_FALSE(m.cursor().hidden());
    EXPECT_EQ(m.row_text(0).substr(0, 6), "line 0") << "the page stays";
}

INSTANTIATE_TEST_SUITE_P(Output,
                         PagePrompt,
                         testing::Values(PromptCase{"console", {}, true},
                                         PromptCase{"redirected", redirected(), false}),
                         NameByText{});

}  // namespace
}  // namespace dayview_test
