// Keyboard, mouse and prompt fields on the real build, seen through the page
// that each code moves to and through the page prompt's echo.
#include "case_names.h"
#include "navigate_script.h"
#include "screen_fixture.h"
#include "viewer_texts.h"

#include <functional>
#include <optional>

namespace dayview_test {
namespace {

using testbed::Button;
using testbed::Machine;
using testbed::Stop;

std::vector<uint8_t> long_build() { return make_build(numbered_lines(485)); }

// The viewer on the page at 48, waiting, with the page scribbled on so that a
// draw shows.
Machine on_page_48(testbed::Config config = {}) {
    Machine machine = start_viewer(long_build(), "", std::move(config));
    queue_keys(machine, "pgdn pgdn");
    machine.run();
    scribble_on_page(machine);
    return machine;
}

void click(Machine& machine, Button button) {
    machine.press(button);
    machine.release(button);
}

struct MouseCase {
    const char* name;
    std::function<void(Machine&)> act;  // between two runs
    int top;                            // page_top afterwards
    bool drawn;
};

std::ostream& operator<<(std::ostream& out, const MouseCase& c) { return out << c.name; }

class Mouse : public testing::TestWithParam<MouseCase> {};

TEST_P(Mouse, CodeYieldedAndPageShown) {
    const MouseCase c = GetParam();
    Machine machine = on_page_48();
    c.act(machine);
    ASSERT_EQ(machine.last_stop(), Stop::idle) << machine.screen_dump();
    EXPECT_EQ(machine.peek16("page_top"), c.top);
    EXPECT_EQ(top_line_shown(machine), c.top);
    EXPECT_EQ(page_drawn_since_scribble(machine), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Codes,
                         Mouse,
                         testing::Values(
                             // Seen in the next poll while still down: Up. Released before: PgDn.
                             MouseCase{"press seen while down",
                                       [](Machine& m) {
                                           m.press(Button::left);
                                           m.run();
                                       },
                                       47,
                                       true},
                             MouseCase{"click made while busy",
                                       [](Machine& m) {
                                           click(m, Button::left);
                                           m.run();
                                       },
                                       72,
                                       true},
                             MouseCase{"three clicks are one code",
                                       [](Machine& m) {
                                           for (int i = 0; i < 3; ++i) click(m, Button::left);
                                           m.run();
                                       },
                                       72,
                                       true},
                             // A waiting key goes first; the pending press follows.
                             MouseCase{"key before a pending press",
                                       [](Machine& m) {
                                           queue_keys(m, "home");
                                           click(m, Button::left);
                                           m.run();
                                       },
                                       24,
                                       true},
                             MouseCase{"down 11",
                                       [](Machine& m) {
                                           m.move(0, 11);
                                           m.run();
                                       },
                                       49,
                                       true},
                             MouseCase{"up 11",
                                       [](Machine& m) {
                                           m.move(0, -11);
                                           m.run();
                                       },
                                       47,
                                       true},
                             MouseCase{"down 10 is nothing",
                                       [](Machine& m) {
                                           m.move(0, 10);
                                           m.run();
                                       },
                                       48,
                                       false},
                             MouseCase{"up 10 is nothing",
                                       [](Machine& m) {
                                           m.move(0, -10);
                                           m.run();
                                       },
                                       48,
                                       false},
                             MouseCase{"slow motion is never summed",
                                       [](Machine& m) {
                                           for (int i = 0; i < 20; ++i) {
                                               m.move(0, 6);
                                               m.run();
                                           }
                                       },
                                       48,
                                       false},
                             MouseCase{"horizontal motion is nothing",
                                       [](Machine& m) {
                                           m.move(300, 0);
                                           m.run();
                                           m.move(-300, 0);
                                           m.run();
                                       },
                                       48,
                                       false}),
                         NameByText{});

// The driver's counters hold what was moved before the program began (a
// reset leaves them), and the first page must not answer for it.
TEST(Mouse, MotionCountedBeforeTheStartDoesNotMoveTheFirstPage) {
    Machine machine;
    machine.move(0, 50);
    machine.load(long_build());
    ASSERT_EQ(machine.run().stop, Stop::idle) << machine.screen_dump();
    EXPECT_EQ(top_line_shown(machine), 0) << machine.screen_dump();
    machine.move(0, 11);  // motion after the start counts as ever
    machine.run();
    EXPECT_EQ(top_line_shown(machine), 1) << machine.screen_dump();
}

TEST(Mouse, BothButtonsGiveTheLeftCodeThenEsc) {
    Machine machine = on_page_48();
    machine.press(Button::left);
    machine.press(Button::right);
    machine.release(Button::left);
    machine.release(Button::right);
    machine.run();
    ASSERT_EQ(machine.last_stop(), Stop::terminated);
    EXPECT_EQ(machine.peek16("page_top"), 72) << "PgDn first";
}

TEST(Mouse, WithoutADriverClicksAndMotionDoNothingAndKeysWork) {
    for (const testbed::MouseDriver driver : {testbed::MouseDriver::null_vector, testbed::MouseDriver::bare_iret}) {
        SCOPED_TRACE(driver == testbed::MouseDriver::null_vector ? "null vector" : "bare IRET");
        testbed::Config config;
        config.mouse = driver;
        Machine machine = on_page_48(config);
        ASSERT_EQ(machine.last_stop(), Stop::idle);
        EXPECT_EQ(machine.peek8("mouse_present"), 0);
        click(machine, Button::left);
        click(machine, Button::right);
        machine.move(0, 50);
        machine.run();
        ASSERT_EQ(machine.last_stop(), Stop::idle);
        EXPECT_FALSE(page_drawn_since_scribble(machine));
        queue_keys(machine, "pgdn");
        machine.run();
        EXPECT_EQ(top_line_shown(machine), 72);
    }
}

// The find field takes 20h..80h by its limits, but the lowest is compared
// signed: 7Fh is stored, 80h and above are not, nor control bytes. What was
// stored is searched for: two cells of line 30 light up.
TEST(FindField, StoresUpTo7FhAndRefusesFrom80h) {
    std::vector<std::string> lines = numbered_lines(485);
    lines[30] += " \x7F end";
    Machine machine = start_viewer(make_build(lines));
    queue_keys(machine, "f \x01\x80\xFF\x7F");
    machine.run();
    ASSERT_EQ(machine.last_stop(), Stop::idle);
    EXPECT_EQ(machine.cell(24, 40).ch, 0x7F);
    EXPECT_EQ(machine.cell(24, 41).ch, ' ');
    EXPECT_EQ(machine.cursor().col, 41);
    queue_keys(machine, "space enter");
    machine.run();
    EXPECT_EQ(machine.bells(), 0u);
    EXPECT_EQ(top_line_shown(machine), 24) << machine.screen_dump();
    const uint8_t highlight = 0x4E;  // the status colours, bit 3 already set
    for (int col = 7; col <= 10; ++col)
        EXPECT_EQ(machine.cell(6, col).attr == highlight, col == 8 || col == 9) << "column " << col << "\n"
                                                                                << machine.screen_dump();
}

// ---- the page prompt: its field and the jump

constexpr uint8_t status_attr = 0x4E, text_attr = 0x1F;  // the defaults

// From the page at 72 (unless `before` says otherwise) the page is
// scribbled on and the keys are typed. Either the prompt still waits with
// `field` echoed behind it, or it has closed and the page stands at `top`.
struct PageFieldCase {
    const char* name;
    const char* keys;
    std::optional<std::string> field;  // the prompt waits with these digits echoed
    int top;                           // page_top afterwards
    bool drawn;                        // whether the keys drew the page
    std::optional<int> count = {};     // the field's count when its reading ended
    const char* before = "pgdn*3";
};

std::ostream& operator<<(std::ostream& out, const PageFieldCase& c) { return out << c.name; }

// The field in memory: max_length, then count.
uint8_t page_field_count(const Machine& machine) {
    return machine.peek8(testbed::psp_segment, uint16_t(machine.symbol("page_field") + 1));
}

class PageField : public testing::TestWithParam<PageFieldCase> {};

TEST_P(PageField, EchoCursorAndPage) {
    const PageFieldCase& c = GetParam();
    const auto build = long_build();
    Machine machine = start_viewer(build);
    queue_keys(machine, c.before);
    machine.run();
    scribble_on_page(machine);
    queue_keys(machine, c.keys);
    ASSERT_EQ(machine.run().stop, Stop::idle) << machine.screen_dump();
    EXPECT_EQ(machine.keys_queued(), 0u);
    EXPECT_EQ(machine.peek16("page_top"), c.top);
    EXPECT_EQ(top_line_shown(machine), c.top) << machine.screen_dump();
    EXPECT_EQ(page_drawn_since_scribble(machine), c.drawn);
    const testbed::Cursor cursor = machine.cursor();
    if (c.field) {
        // The echo keeps the status cells' attribute; a backspace leaves a blank.
        std::string shown = fixtures::kNormalStatus;
        shown.replace(44, fixtures::kPagePrompt.size(), fixtures::kPagePrompt);
        shown.replace(51, c.field->size(), *c.field);
        EXPECT_TRUE(row_is(machine, 24, cells(shown, status_attr), {' ', text_attr}));
        EXPECT_EQ(cursor.row, 24);
        EXPECT_EQ(cursor.col, 51 + c.field->size());
        EXPECT_FALSE(cursor.hidden());
        EXPECT_EQ(cursor.start, 6);
        EXPECT_EQ(cursor.end, 7);
    } else {
        EXPECT_TRUE(row_is(machine, 24, cells(fixtures::kNormalStatus, status_attr), {' ', text_attr}));
        EXPECT_TRUE(cursor.hidden());
    }
    if (c.count) {
        EXPECT_EQ(page_field_count(machine), *c.count);
    }
    EXPECT_TRUE(no_run_faults(machine, protected_ranges(build)));
}

INSTANTIATE_TEST_SUITE_P(
    Prompt,
    PageField,
    testing::Values(
        // The key that opens the prompt is not in the field.
        PageFieldCase{"opens empty with the cursor behind it", "3", "", 72, false},
        PageFieldCase{"9 opens it too", "9 1 enter", {}, 0, true},
        // Bytes from 80h open it like a digit; the field refuses them.
        PageFieldCase{"byte 80h opens it", "\x80 5 enter", {}, 96, true},
        PageFieldCase{"byte FFh opens it", "\xFF 5 enter", {}, 96, true},
        // Letters, blanks, punctuation, control bytes, 7Fh and bytes from 80h
        // are neither stored nor echoed.
        PageFieldCase{"takes only digits",
                      "3 a1 space Z.\x01\x7F\x80\xFF"
                      "5",
                      "15",
                      72,
                      false},
        PageFieldCase{"reads only the digits",
                      "3 a1 space Z.\x01\x7F\x80\xFF"
                      "5 enter",
                      {},
                      336,
                      true,
                      2},
        PageFieldCase{"takes the highest digit", "3 9 enter", {}, 192, true},
        PageFieldCase{"takes the lowest digit", "3 1 0 enter", {}, 216, true},
        PageFieldCase{"the third digit ends the field", "3 0 0 7", {}, 144, true, 3},
        // Alt-M arrives as 00h 32h: the 32h must not be taken for a '2'.
        PageFieldCase{"extended keys are dropped with their scan code", "3 1 left up alt_m 2 enter", {}, 264, true},
        PageFieldCase{"backspace blanks the last digit's cell", "3 1 2 bs", "1", 72, false},
        // The place and the room are given back: "1", "3" and a third digit fill it.
        PageFieldCase{"backspace gives back place and room", "3 1 2 bs 3 bs bs 0 1 3", {}, 288, true, 3},
        PageFieldCase{"backspace in an empty field does nothing", "3 bs", "", 72, false},
        PageFieldCase{"backspace in an empty field, then a digit", "3 bs 2 enter", {}, 24, true},
        // Pages of 24 lines from 1: page 0 is page 256, page 257 is page 1 again.
        PageFieldCase{"page 3", "3 3 enter", {}, 48, true},
        PageFieldCase{"page 0 lies past the end", "3 0 enter", {}, 72, true},
        PageFieldCase{"page 257 is page 1", "3 2 5 7", {}, 0, true},
        PageFieldCase{"page 21 is the partial last page", "3 2 1 enter", {}, 480, true},
        PageFieldCase{"page 22 lies past the end", "3 2 2 enter", {}, 72, true},
        PageFieldCase{"pages are aligned to 24 whatever the scroll", "3 2 enter", {}, 24, true, {}, "pgdn*3 down*5"},
        PageFieldCase{"Enter on an empty field draws the page again", "3 enter", {}, 72, true, 0},
        PageFieldCase{"Enter first stores nothing", "3 1 2 esc 3 enter", {}, 72, true, 0},
        // ESC cancels: nothing drawn, and W is T, as after any other key.
        PageFieldCase{"ESC cancels", "3 esc", {}, 72, false, 0},
        PageFieldCase{"ESC after digits keeps their count", "3 1 2 esc", {}, 72, false, 2},
        PageFieldCase{"ESC first stores nothing", "3 1 2 esc 3 esc", {}, 72, false, 0},
        PageFieldCase{"PgDn after a cancel draws the same page", "pgdn", {}, 72, true, {}, "pgdn*3 3 1 2 esc"},
        // The Enter behind a full field is a key of its own for the next step.
        PageFieldCase{"Enter behind a full field draws nothing", "enter", {}, 144, false, {}, "pgdn*3 3 0 0 7"},
        PageFieldCase{"PgDn after that draws the same page", "pgdn", {}, 144, true, {}, "pgdn*3 3 0 0 7 enter"}),
    NameByText{});

TEST(PageField, CtrlCEndsTheProgramThroughDosWithTheCursorShowing) {
    Machine machine = start_viewer(long_build());
    queue_keys(machine, "pgdn*3 3 1");
    machine.run();
    queue_keys(machine, "ctrl_c");
    EXPECT_EQ(machine.run().stop, Stop::break_ended);
    // DOS's "^C" behind the echo and its line end scroll the screen by one
    // row; the viewer itself changed nothing.
    EXPECT_EQ(top_line_shown(machine), 73);
    EXPECT_EQ(machine.row_text(23).substr(44, 10), " Page: 1^C");
    EXPECT_FALSE(machine.cursor().hidden());
    EXPECT_EQ(machine.cursor().start, 6);
    EXPECT_EQ(machine.cursor().end, 7);
}

}  // namespace
}  // namespace dayview_test
