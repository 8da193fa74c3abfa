// F1's help window: the box on its margin over the top-left corner of the
// page, the keys that close it and the keys it drops, and the page it gives
// back.
#include "case_names.h"
#include "answers.h"
#include "screen_fixture.h"

namespace dayview_test {
namespace {

using testbed::Config;
using testbed::Machine;
using testbed::Stop;

// Lines as wide as the screen, so that the columns right of the window
// hold text that must stay.
std::vector<std::string> fixture() {
    std::vector<std::string> records = numbered_lines(60);
    for (std::string& line : records) line += " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=+*/<>";
    return records;
}

const std::string rule(37, '\xC4');
const std::vector<std::string> box = {
    "\xDA" + std::string(13, '\xC4') + " ESC: Return " + std::string(11, '\xC4') + "\xBF",
    "\xB3    Help for Rovor'o Zovaz Avududu   \xB3",
    "\xC3" + rule + "\xB4",
    "\xB3 F1    :  Help       (This Screen )  \xB3",
    "\xB3 F2    :  Other Chapters             \xB3",
    "\xB3 F3-F6 :  Not Used                   \xB3",
    "\xB3 F, F7 :  Find String                \xB3",
    "\xB3 R, F8 :  Repeat Find                \xB3",
    "\xB3 PgUp  :  Up a Screen                \xB3",
    "\xB3 PgDn  :  Down a Screen              \xB3",
    "\xB3 UpKey :  Up a Line                  \xB3",
    "\xB3 DnKey :  Down a Line                \xB3",
    "\xB3 Alt-F :  Send Scriptures to Disk    \xB3",
    "\xB3 Alt-H :  Send Scriptures to Printer \xB3",
    "\xB3 (0-9) :  Jump to Page #             \xB3",
    "\xC0" + rule + "\xD9",
};

std::vector<testbed::Cell> screen(const Machine& m) {
    std::vector<testbed::Cell> cells;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) cells.push_back(m.cell(row, col));
    return cells;
}

// The viewer on the page at line 24, then F1.
struct HelpShown {
    Machine m;
    std::vector<testbed::Cell> page;  // the screen before F1
};

HelpShown show_help(Config config = {}, const char* tail = "", dayview::Settings settings = {}) {
    Machine m = start_viewer(make_build(fixture(), settings), tail, config);
    give(m, "pgdn");
    std::vector<testbed::Cell> page = screen(m);
    give(m, "f1");
    EXPECT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    return {std::move(m), std::move(page)};
}

// Rows 0-15, columns 0-38 hold the box; the rest of rows 0-16 up to column
// 40 is blank; everything else is the page as it was.
::testing::AssertionResult window_shown(const Machine& m,
                                        const std::vector<testbed::Cell>& page,
                                        uint8_t attr,
                                        bool with_box = true) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            testbed::Cell want = page[row * 80 + col];
            if (row <= 16 && col <= 40) {
                const bool in_box = with_box && row <= 15 && col <= 38;
                want = {in_box ? uint8_t(box[row][col]) : uint8_t(' '), attr};
            }
            if (m.cell(row, col) != want)
                return ::testing::AssertionFailure() << "cell " << row << "," << col << "\n" << m.screen_dump();
        }
    return ::testing::AssertionSuccess();
}

struct LookCase {
    const char* name;
    Config config;
    const char* tail;
    uint8_t mark3_attr;
    uint8_t window_attr;
};

std::ostream& operator<<(std::ostream& out, const LookCase& c) { return out << c.name; }

class HelpLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(HelpLook, BoxOnItsMarginInTheHelpAttribute) {
    const LookCase c = GetParam();
    dayview::Settings settings;
    settings.mark3_attr = c.mark3_attr;
    HelpShown shown = show_help(c.config, c.tail, settings);
    EXPECT_TRUE(window_shown(shown.m, shown.page, c.window_attr));
    EXPECT_TRUE(shown.m.cursor().hidden());
    EXPECT_EQ(shown.m.cursor().row, 16);
    EXPECT_EQ(shown.m.cursor().col, 0);
}

// mark3_attr on colour, 0Fh on monochrome whatever mark3_attr says; "/s"
// looks the same.
INSTANTIATE_TEST_SUITE_P(Help,
                         HelpLook,
                         ::testing::Values(LookCase{"colour", {}, "", 0x07, 0x07},
                                           LookCase{"colour_mark3", {}, "", 0x3A, 0x3A},
                                           LookCase{"monochrome", monochrome(), "", 0x3A, 0x0F},
                                           LookCase{"stdout_pages", {}, " /s", 0x3A, 0x3A}),
                         NameByText{});

TEST(Help, RedirectedOutputGetsTheBoxAndTheScreenABlankWindow) {
    Config config;
    config.stdout_redirected = true;
    HelpShown shown = show_help(config);
    std::string bytes;
    for (const std::string& line : box) bytes += line + "\r\n";
    EXPECT_EQ(shown.m.stdout_bytes(), bytes);
    EXPECT_TRUE(window_shown(shown.m, shown.page, 0x07, false));
}

class HelpCloses : public ::testing::TestWithParam<const char*> {};

// Every code with low byte 1Bh closes it, and the page before F1 comes back
// instead of the program ending.
TEST_P(HelpCloses, ThePageComesBack) {
    HelpShown shown = show_help();
    give(shown.m, GetParam());
    ASSERT_EQ(shown.m.last_stop(), Stop::idle);
    EXPECT_EQ(screen(shown.m), shown.page) << shown.m.screen_dump();
}

// Ctrl-[ types the same byte as the ESC key.
INSTANTIATE_TEST_SUITE_P(Help, HelpCloses, ::testing::Values("esc", "right_button", "ext_esc"), NameByText{});

TEST(Help, EveryOtherKeyIsDroppedAndTheWindowStays) {
    HelpShown shown = show_help();
    for (const char* key : {"f1",
                            "enter",
                            "pgdn",
                            "pgup",
                            "q",
                            "5",
                            "f",
                            "alt_f",
                            "alt_h",
                            "left_click",
                            "left_held",
                            "motion_down",
                            "motion_up"}) {
        give(shown.m, key);
        ASSERT_EQ(shown.m.last_stop(), Stop::idle);
        EXPECT_TRUE(window_shown(shown.m, shown.page, 0x07)) << "after " << key;
    }
    EXPECT_EQ(shown.m.printer_bytes(), "");
    EXPECT_EQ(shown.m.files_created(), 0u);
    // None of them moved the page.
    give(shown.m, "esc");
    EXPECT_EQ(screen(shown.m), shown.page) << shown.m.screen_dump();
}

TEST(Help, NeverShownInPauseMode) {
    Machine m = start_viewer(make_build(fixture()), " /p");
    give(m, "f1");
    ASSERT_EQ(m.last_stop(), Stop::idle);
    EXPECT_EQ(top_line_shown(m), 24) << m.screen_dump();
    EXPECT_NE(m.cell(0, 0).ch, 0xDA);
}

}  // namespace
}  // namespace dayview_test
