// The key step on the real build: paging and scrolling from the working line,
// pause mode, and every form of ESC. The page jump is the page field's, in
// input_test.cpp.
#include "case_names.h"
#include "dosbox.h"
#include "navigate_script.h"

#include "dayview/hex.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace dayview_test {
namespace {

struct StepCase {
    unsigned lines;
    const char* before;  // keys that set the scene
    const char* key;     // the key looked at
    int top;             // page_top after it
    bool drawn;          // whether that key drew the page
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    out << c.lines << " lines, [" << c.before << "] then [";
    // A key of one punctuation byte would leave no trace in the row's name.
    if (std::strlen(c.key) == 1 && std::ispunct(static_cast<unsigned char>(*c.key)))
        return out << "byte " << dayview::hex(static_cast<unsigned char>(*c.key), 2) << "h]";
    return out << c.key << "]";
}

class KeyStep : public testing::TestWithParam<StepCase> {};

TEST_P(KeyStep, TopLineAndWhetherItDrew) {
    const StepCase c = GetParam();
    const auto build = make_build(numbered_lines(c.lines));
    testbed::Machine machine = start_viewer(build);
    queue_keys(machine, c.before);
    ASSERT_EQ(machine.run().stop, testbed::Stop::idle);
    scribble_on_page(machine);
    queue_keys(machine, c.key);
    ASSERT_EQ(machine.run().stop, testbed::Stop::idle) << machine.screen_dump();

    EXPECT_EQ(machine.peek16("page_top"), c.top);
    EXPECT_EQ(top_line_shown(machine), c.top) << machine.screen_dump();
    EXPECT_EQ(page_drawn_since_scribble(machine), c.drawn);
    EXPECT_EQ(machine.keys_queued(), 0u);
    EXPECT_TRUE(no_run_faults(machine, protected_ranges(build)));
}

// T is the top line, W the line the draw left behind it (T + lines drawn).
INSTANTIATE_TEST_SUITE_P(Navigation,
                         KeyStep,
                         testing::Values(
                             // The 485-line walk: 20 full pages, then 5 lines at 480.
                             StepCase{485, "", "pgdn", 24, true},
                             StepCase{485, "pgdn*19", "pgdn", 480, true},
                             StepCase{485, "pgdn*20", "pgdn", 480, true},  // the last page again
                             StepCase{485, "pgdn*20", "pgup", 437, true},  // N - 48, not 456
                             StepCase{485, "pgdn*20", "down", 462, true},  // N - 23
                             StepCase{485, "pgdn*20 down", "down", 462, true},
                             StepCase{485, "pgdn*20", "up", 479, true},
                             StepCase{485, "pgdn*3", "end", 461, true},
                             StepCase{485, "end", "pgdn", 461, true},  // a full last page again
                             StepCase{485, "end", "down", 462, true},
                             StepCase{485, "end", "pgup", 437, true},
                             StepCase{485, "pgdn*5", "home", 0, true},
                             // A full page that is not the last.
                             StepCase{485, "pgdn*3", "pgup", 48, true},
                             StepCase{485, "pgdn*3", "up", 71, true},
                             StepCase{485, "pgdn*3", "down", 73, true},
                             StepCase{485, "pgdn*3 down", "up", 72, true},  // Up counts from T
                             // The first page: the same page drawn again.
                             StepCase{485, "", "pgup", 0, true},
                             StepCase{485, "", "up", 0, true},
                             StepCase{485, "", "home", 0, true},
                             // Documents shorter than a page.
                             StepCase{10, "", "pgdn", 0, true},
                             StepCase{10, "", "pgup", 0, true},
                             StepCase{10, "", "up", 0, true},
                             StepCase{10, "", "down", 0, true},
                             StepCase{10, "", "end", 0, true},
                             StepCase{1, "", "pgdn", 0, true},
                             StepCase{1, "", "down", 0, true},
                             // One line past a page: the partial last page holds 1 line.
                             StepCase{25, "", "pgdn", 24, true},
                             StepCase{25, "pgdn", "down", 2, true},  // up by 23 - k lines
                             StepCase{25, "pgdn", "pgup", 0, true}),
                         NameByText{});

INSTANTIATE_TEST_SUITE_P(KeysThatLeaveThePage,
                         KeyStep,
                         testing::Values(
                             // On the page at 72: nothing drawn, and W becomes T.
                             StepCase{485, "pgdn*3", "left", 72, false},
                             StepCase{485, "pgdn*3", "f9", 72, false},
                             StepCase{485, "pgdn*3", "space", 72, false},
                             StepCase{485, "pgdn*3", "enter", 72, false},
                             StepCase{485, "pgdn*3", "/", 72, false},  // just below '0'
                             StepCase{485, "pgdn*3", ":", 72, false},  // just above '9'
                             StepCase{485, "pgdn*3 left", "pgdn", 72, true},
                             StepCase{485, "pgdn*3 insert", "down", 49, true},
                             StepCase{485, "pgdn*3 f9", "pgup", 24, true},
                             StepCase{485, "pgdn*3 space", "pgdn", 72, true},
                             StepCase{485, "pgdn*3 enter", "down", 49, true},
                             StepCase{485, "pgdn*3 space", "pgup", 24, true},
                             // Up, Home and End do not count from W.
                             StepCase{485, "pgdn*3 left", "up", 71, true},
                             StepCase{485, "pgdn*3 space", "home", 0, true},
                             StepCase{485, "pgdn*3 left", "end", 461, true},
                             // On the partial last page an ordinary key sets W to N - 24.
                             StepCase{485, "pgdn*20", "space", 480, false},
                             StepCase{485, "pgdn*20 space", "pgdn", 461, true},
                             // Twice in a row: W - 24 again, at least 0.
                             StepCase{485, "pgdn*3 space space", "pgdn", 48, true},
                             StepCase{485, "space space", "pgdn", 0, true}),
                         NameByText{});

// Help, clone and print overwrite the page; the code each hands back is
// answered with a repaint at T unless it is a navigation key.
INSTANTIATE_TEST_SUITE_P(CodesHandedBackByCommands,
                         KeyStep,
                         testing::Values(StepCase{485, "pgdn*3", "f1 esc", 72, true},  // help hands back 0
                                         StepCase{485, "pgdn*3", "alt_f n", 72, true},
                                         StepCase{
                                             485, "pgdn*3", "alt_f y", 72, true},  // cloned: W was the line counter
                                         StepCase{485, "pgdn*3", "alt_h esc", 72, true},  // 3Bh: neither ESC nor a move
                                         StepCase{485, "pgdn*3", "alt_h pgdn", 72, true},  // 71h: no navigation key
                                         StepCase{485, "pgdn*3", "alt_h y", 72, true},     // printed: 0002h
                                         StepCase{485, "pgdn*3", "alt_f pgdn", 96, true},  // the answer moves the page
                                         StepCase{485, "pgdn*3", "alt_f up", 71, true},
                                         // The flag outlives the move: the next other key only repaints at T.
                                         StepCase{485, "pgdn*3 alt_f pgdn", "space", 96, true},
                                         StepCase{485, "pgdn*3 alt_f pgdn", "3", 96, true},  // no page prompt
                                         StepCase{485, "pgdn*3 alt_f pgdn", "left", 96, true},
                                         StepCase{485, "pgdn*3 alt_f pgdn space", "space", 96, false}),
                         NameByText{});

void expect_ended_with_blank_screen(const testbed::Machine& machine) {
    ASSERT_EQ(machine.last_stop(), testbed::Stop::terminated) << machine.screen_dump();
    EXPECT_EQ(machine.return_code(), 0);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) ASSERT_EQ(machine.cell(row, col).attr, 0x07) << row << "," << col;
    EXPECT_EQ(machine.border(), 0);
    EXPECT_EQ(machine.cursor().start, 6);
    EXPECT_EQ(machine.cursor().end, 7);
}

TEST(PauseMode, EveryKeyShowsTheNextPageAndTheKeyAfterTheLastEnds) {
    const auto build = make_build(numbered_lines(485));
    testbed::Machine machine = start_viewer(build, " /p");
    ASSERT_EQ(machine.last_stop(), testbed::Stop::idle);
    // Command keys, navigation keys and letters alike step one page on.
    const char* keys[] = {"pgup", "home", "up", "end", "f", "r", "q", "3", "space", "enter"};
    for (unsigned page = 1; page <= 20; ++page) {
        queue_keys(machine, keys[page % 10]);
        ASSERT_EQ(machine.run().stop, testbed::Stop::idle) << keys[page % 10];
        EXPECT_EQ(machine.peek16("page_top"), page * 24) << keys[page % 10];
        EXPECT_EQ(top_line_shown(machine), int(page * 24)) << keys[page % 10];
    }
    EXPECT_EQ(machine.cursor().row, 0);
    EXPECT_EQ(machine.cursor().col, 0);
    queue_keys(machine, "space");
    machine.run();
    expect_ended_with_blank_screen(machine);
    // Ended at once: no status line repainted, the cursor where the page left it.
    EXPECT_EQ(machine.cursor().row, 0);
    EXPECT_EQ(machine.cursor().col, 0);
}

TEST(PauseMode, OnePageDocumentEndsAtTheFirstKey) {
    testbed::Machine machine = start_viewer(make_build(numbered_lines(24)), " /p");
    ASSERT_EQ(machine.last_stop(), testbed::Stop::idle);
    queue_keys(machine, "pgdn");
    machine.run();
    expect_ended_with_blank_screen(machine);
}

TEST(PauseMode, EscQuitsBeforeTheEnd) {
    testbed::Machine machine = start_viewer(make_build(numbered_lines(485)), " /p");
    queue_keys(machine, "space esc");
    machine.run();
    expect_ended_with_blank_screen(machine);
    EXPECT_EQ(machine.cursor().row, 24);
    EXPECT_EQ(machine.cursor().col, 34);
}

// Every code whose low byte is 1Bh quits, from a page that is not the first.
TEST(Quit, EveryFormOfEscEndsTheProgram) {
    const auto build = make_build(numbered_lines(485));
    const auto from_page_two = [&] {
        testbed::Machine machine = start_viewer(build);
        queue_keys(machine, "pgdn");
        machine.run();
        return machine;
    };
    struct Form {
        const char* name;
        void (*give)(testbed::Machine&);
    };
    const Form forms[] = {
        {"ESC (Ctrl-[ gives the same byte)", [](testbed::Machine& m) { queue_keys(m, "esc"); }},
        {"extended 1Bh", [](testbed::Machine& m) { queue_keys(m, "ext_esc"); }},
        {"right button",
         [](testbed::Machine& m) {
             m.press(testbed::Button::right);
             m.release(testbed::Button::right);
         }},
        {"ESC answering the clone question", [](testbed::Machine& m) { queue_keys(m, "alt_f esc"); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        testbed::Machine machine = from_page_two();
        form.give(machine);
        machine.run();
        expect_ended_with_blank_screen(machine);
        EXPECT_EQ(machine.cursor().row, 24);
        EXPECT_EQ(machine.cursor().col, 34);
        EXPECT_TRUE(no_run_faults(machine, protected_ranges(build)));
    }
}

// A hit on line 30, found by a Find set up on the page at 24, so the search
// may wrap to the lines above it; line 10 holds the text too.
testbed::Machine after_a_hit_on_line_30() {
    std::vector<std::string> lines = numbered_lines(485);
    lines[10] += " needle";
    lines[30] += " needle";
    testbed::Machine machine = start_viewer(make_build(lines));
    queue_keys(machine, "pgdn f needle enter");
    machine.run();
    return machine;
}

// Cell (row, 8) of a "line NN needle" row: the hit's first cell.
bool highlighted_on_row(const testbed::Machine& machine, int row) {
    return machine.cell(row, 8).attr != machine.cell(row, 0).attr;
}

TEST(SearchHit, AKeyThatDrawsNothingForgetsTheHitAndLeavesItsCells) {
    testbed::Machine machine = after_a_hit_on_line_30();
    ASSERT_EQ(top_line_shown(machine), 24);
    ASSERT_TRUE(highlighted_on_row(machine, 6)) << machine.screen_dump();
    const testbed::Cell hit = machine.cell(6, 8);

    queue_keys(machine, "space");
    machine.run();
    EXPECT_EQ(machine.cell(6, 8), hit) << "stays until the next draw";
    // The hit's offset is read as a variable: once the hit is forgotten
    // nothing on the screen depends on it until the next hit sets it anew.
    EXPECT_EQ(machine.peek8("hit_offset"), 0);
    queue_keys(machine, "pgdn");
    machine.run();
    EXPECT_EQ(top_line_shown(machine), 24);
    EXPECT_FALSE(highlighted_on_row(machine, 6)) << machine.screen_dump();
}

// What a search after the hit shows of what the hit left: the repeat's wrap
// ends at the line the search started from, and F3 starts behind the hit's
// row. A key in between forgets both.
struct AfterHitCase {
    const char* keys;
    int top;
    unsigned bells;
    int hit_row;  // -1: nothing highlighted
};

std::ostream& operator<<(std::ostream& out, const AfterHitCase& c) { return out << c.keys; }

class SearchAfterHit : public testing::TestWithParam<AfterHitCase> {};

TEST_P(SearchAfterHit, PageBellAndHighlight) {
    const AfterHitCase c = GetParam();
    testbed::Machine machine = after_a_hit_on_line_30();
    queue_keys(machine, c.keys);
    ASSERT_EQ(machine.run().stop, testbed::Stop::idle) << machine.screen_dump();
    EXPECT_EQ(top_line_shown(machine), c.top) << machine.screen_dump();
    EXPECT_EQ(machine.bells(), c.bells);
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(highlighted_on_row(machine, row), row == c.hit_row) << "row " << row << "\n" << machine.screen_dump();
}

INSTANTIATE_TEST_SUITE_P(SearchHit,
                         SearchAfterHit,
                         testing::Values(AfterHitCase{"r", 0, 0, 10},           // wrapped to lines 1 to 23
                                         AfterHitCase{"space r", 24, 1, -1},    // wrapped to line 1 alone
                                         AfterHitCase{"f3", 30, 1, -1},         // from line 31: drawn from the hit line
                                         AfterHitCase{"space f3", 24, 1, -1}),  // from line 25: the same page
                         NameByText{});

TEST(CtrlC, AtTheKeyStepDosEndsTheProgramAndLeavesTheScreen) {
    testbed::Machine machine = start_viewer(make_build(numbered_lines(485)));
    queue_keys(machine, "pgdn");
    machine.run();
    const testbed::Cursor before = machine.cursor();
    ASSERT_EQ(before.row, 24);
    ASSERT_EQ(before.col, 78);
    queue_keys(machine, "ctrl_c");
    EXPECT_EQ(machine.run().stop, testbed::Stop::break_ended);
    // DOS's "^C" on columns 78-79, its wrap and its line end scroll the
    // screen up by two rows; the viewer itself changed nothing.
    EXPECT_EQ(top_line_shown(machine), 26);
    EXPECT_EQ(machine.row_text(21).substr(0, 7), "line 47");
    EXPECT_EQ(machine.row_text(22).substr(0, 9), " ESC:Exit");
    EXPECT_EQ(machine.row_text(22).substr(78, 2), "^C");
    EXPECT_TRUE(machine.cursor().hidden());
    EXPECT_EQ(machine.cursor().start, before.start);
    EXPECT_EQ(machine.cursor().end, before.end);
}

// The pages of "/s" on redirected standard output show every step of a walk;
// a DOS that nobody here wrote must give the same bytes for the same keys.
TEST(KeyStepInDosbox, WalkWithPageJumpsGivesTheSamePagesAsTheEmulator) {
    SKIP_WITHOUT_DOSBOX();
    const auto build = make_build(numbered_lines(100));
    // Page 3; page 0 0 4 filling the field, the Enter behind it, PgDn; page
    // 1, backspace, 2.
    const std::string keys = key_bytes("pgdn pgdn up end home 3 3 enter 3 0 0 4 enter pgdn 3 1 bs 2 enter esc");
    testbed::Config config;
    config.stdout_redirected = true;
    testbed::Machine machine(config);
    machine.load(build, " /s");
    machine.type(keys);
    ASSERT_EQ(machine.run().stop, testbed::Stop::terminated);

    const DosboxRun run = run_in_dosbox(build, keys, {.tail = " /s"});
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.stdout_bytes, machine.stdout_bytes());
    // The top line of every page written: a line that does not follow the
    // one before, or follows a full page.
    std::vector<int> tops;
    int previous = -2, in_page = 0;
    const std::string& out = machine.stdout_bytes();
    for (std::size_t end = out.find("\r\n"), begin = 0; end != std::string::npos;
         begin = end + 2, end = out.find("\r\n", begin)) {
        const std::size_t at = out.rfind("line ", end);
        if (at == std::string::npos || at < begin) continue;
        const int line = std::atoi(out.c_str() + at + 5);
        if (line != previous + 1 || in_page == 24) {
            tops.push_back(line);
            in_page = 0;
        }
        previous = line;
        ++in_page;
    }
    EXPECT_EQ(tops, (std::vector<int>{0, 24, 48, 47, 76, 0, 48, 72, 72, 24}));
}

}  // namespace
}  // namespace dayview_test
