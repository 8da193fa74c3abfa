// The command keys on the real build: which keys are commands, the find
// prompt and its field, the search set-up, and pause mode, where no key is
// a command.
#include "case_names.h"
#include "search_screen.h"
#include "viewer_texts.h"

namespace dayview_test {
namespace {

// The prompt stands on the status row and the cursor waits, visible,
// right behind the colon.
bool prompt_open(const testbed::Machine& m) {
    const testbed::Cursor cursor = m.cursor();
    return m.row_text(24).substr(34, 20) == fixtures::kFindPrompt && !cursor.hidden() && cursor.row == 24 &&
           cursor.col == 40;
}

std::vector<testbed::Cell> status_row(const testbed::Machine& m) {
    std::vector<testbed::Cell> cells;
    for (int col = 0; col < 80; ++col) cells.push_back(m.cell(24, col));
    return cells;
}

struct KeyCase {
    const char* name;
    std::string keys;
    bool prompt;  // the find prompt waits for its text
    unsigned bells;
    bool drawn;  // the page was drawn again
    unsigned top;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class CommandKey : public testing::TestWithParam<KeyCase> {};

// On the page at 24, before any search, so a repeat rings the bell.
TEST_P(CommandKey, PromptSearchOrNeither) {
    const KeyCase& c = GetParam();
    SearchScreen screen(long_reading());
    ASSERT_TRUE(screen.press(keys::pgdn));
    testbed::Machine& m = screen.machine();
    const std::vector<testbed::Cell> status = status_row(m);
    const testbed::Cell scribble{'#', 0x70};  // any draw of the page clears it
    m.set_cell(0, 79, scribble);

    ASSERT_TRUE(screen.press(c.keys));
    EXPECT_EQ(prompt_open(m), c.prompt) << m.screen_dump();
    EXPECT_EQ(screen.bells(), c.bells);
    EXPECT_EQ(m.cell(0, 79) != scribble, c.drawn);
    EXPECT_EQ(m.peek16("page_top"), c.top);
    if (!c.prompt) {
        EXPECT_EQ(status_row(m), status) << m.screen_dump();
        EXPECT_TRUE(m.cursor().hidden());
    }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         CommandKey,
                         testing::Values(KeyCase{"small_letter_no_command", "q", false, 0, false, 24},
                                         KeyCase{"ordinary_41h_is_not_F7", "A", false, 0, false, 24},
                                         KeyCase{"Insert_52h_is_not_R", keys::insert, false, 0, false, 24},
                                         KeyCase{"r_repeats", "r", false, 1, true, 24},
                                         KeyCase{"R_repeats", "R", false, 1, true, 24},
                                         KeyCase{"F8_repeats", keys::f8, false, 1, true, 24},
                                         KeyCase{"f_opens_the_prompt", "f", true, 0, false, 24},
                                         KeyCase{"F_opens_the_prompt", "F", true, 0, false, 24},
                                         KeyCase{"F7_opens_the_prompt", keys::f7, true, 0, false, 24},
                                         KeyCase{
                                             "Enter_at_once_searches_nothing", "f" + keys::enter, false, 0, false, 24},
                                         KeyCase{"F2_searches_without_a_prompt", keys::f2, false, 0, true, 192},
                                         KeyCase{"F3_searches_without_a_prompt", keys::f3, false, 1, true, 24}),
                         NameByText{});

std::vector<std::string> with_text_on(std::initializer_list<unsigned> lines, std::string_view text) {
    std::vector<std::string> doc = long_reading();
    for (unsigned line : lines) doc[line] = verse(line, text);
    return doc;
}

TEST(CommandFindPrompt, EscEndsTheFieldAndTheTextIsSearched) {
    SearchScreen screen(with_text_on({30}, "zephyr"));
    expect_steps(screen, {{"fzephyr" + keys::esc, 24, 0, verse_text(6, "zephyr")}});
}

// The field ends by itself at the twelfth character; the thirteenth key is
// the next key step's own, and an r there repeats at once.
TEST(CommandFindPrompt, ThirteenthKeyIsReadByTheNextStep) {
    SearchScreen screen(with_text_on({30, 50}, "abcdefghijkl"));
    expect_steps(screen, {{"fabcdefghijklr", 48, 0, verse_text(2, "abcdefghijkl")}});
    EXPECT_EQ(screen.machine().keys_queued(), 0u);
}

// Only a set-up on a page whose top is not line 0 allows the wrap; one on
// line 0 leaves it as an earlier search left it. A repeat past the last hit
// shows which: the wrap tries line 1 alone and finds it there, or the bell.
TEST(CommandSearchSetUp, WrapAllowedOnlyFromAPageBelowTheFirst) {
    SearchScreen screen(with_text_on({1, 30}, "zephyr"));
    const Highlight on_line_1{1, 14, "zephyr"};
    expect_steps(screen,
                 {
                     {find("zephyr"), 0, 0, on_line_1},
                     {"r", 24, 0, verse_text(6, "zephyr")},
                     {"r", 24, 1, std::nullopt},  // set up on line 0 first: no wrap
                     {keys::home + keys::down + find("zephyr"), 24, 1, verse_text(6, "zephyr")},
                     {keys::home + find("zephyr"), 0, 1, on_line_1},
                     {"r", 24, 1, verse_text(6, "zephyr")},
                     {"r", 0, 1, on_line_1},  // allowed by the set-up on line 1
                 });
}

// Every key shows the next page: no help, prompt, search, clone or print.
TEST(CommandPauseMode, NoKeyIsACommand) {
    SearchScreen screen(long_reading(), {}, " /p");
    testbed::Machine& m = screen.machine();
    unsigned top = 0;
    for (const std::string& key : {keys::f1,
                                   keys::f2,
                                   keys::f3,
                                   keys::f7,
                                   std::string("F"),
                                   std::string("f"),
                                   std::string("R"),
                                   std::string("r"),
                                   keys::alt_f,
                                   keys::alt_h}) {
        top += 24;
        ASSERT_TRUE(screen.press(key));
        EXPECT_EQ(m.peek16("page_top"), top);
        const std::string line = "           " + std::to_string(top) + ". and it was so";
        EXPECT_EQ(m.row_text(0).substr(0, line.size()), line) << m.screen_dump();
    }
    EXPECT_EQ(screen.bells(), 0u);
    EXPECT_EQ(m.files_created(), 0u);
    EXPECT_TRUE(m.printer_bytes().empty());
}

}  // namespace
}  // namespace dayview_test
