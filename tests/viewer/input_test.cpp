// Keyboard, mouse and prompt fields on the real build, seen through the page
// that each code moves to and through the page prompt's echo.
#include "navigate_script.h"
#include "viewer_texts.h"

#include <functional>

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
                                       false}));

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

// ---- the page prompt's field

constexpr uint8_t status_attr = 0x4E;

// The viewer on the page at 72 with the page prompt open and `typed` read
// into its field.
Machine prompt_with(
    std::string_view typed, const std::function<void(Machine&)>& before_prompt = [](Machine&) {}) {
    Machine machine = start_viewer(long_build());
    queue_keys(machine, "pgdn*3");
    machine.run();
    before_prompt(machine);
    queue_keys(machine, "3");
    queue_keys(machine, typed);
    machine.run();
    return machine;
}

std::string field_echo(const Machine& machine) { return machine.row_text(24).substr(51, 4); }

// The field in memory: max_length, count, buffer, lowest, highest.
uint8_t page_field_byte(const Machine& machine, unsigned at) {
    return machine.peek8(testbed::psp_segment, uint16_t(machine.symbol("page_field") + at));
}
uint8_t page_field_count(const Machine& machine) { return page_field_byte(machine, 1); }

void expect_prompt_closed(const Machine& machine) {
    EXPECT_EQ(machine.row_text(24).substr(40, 6), "#:Page");
    EXPECT_TRUE(machine.cursor().hidden());
}

TEST(PageField, OpensEmptyWithTheCursorShownBehindThePrompt) {
    Machine machine = prompt_with("");
    ASSERT_EQ(machine.last_stop(), Stop::idle);
    EXPECT_EQ(machine.row_text(24).substr(44, 11), fixtures::kPagePrompt);
    EXPECT_EQ(machine.cursor().row, 24);
    EXPECT_EQ(machine.cursor().col, 51);
    EXPECT_FALSE(machine.cursor().hidden());
    EXPECT_EQ(machine.cursor().start, 6);
    EXPECT_EQ(machine.cursor().end, 7);
}

TEST(PageField, TakesOnlyDigitsAndEchoesThem) {
    // Letters, blanks, punctuation, control bytes, 7Fh and bytes from 80h are
    // neither stored nor echoed.
    Machine machine = prompt_with(std::string("a1 Z.\x01\x7F\x80\xFF") + "5");
    EXPECT_EQ(field_echo(machine), "15  ");
    EXPECT_EQ(machine.cursor().col, 53);
    queue_keys(machine, "enter");
    machine.run();
    EXPECT_EQ(page_field_count(machine), 2);
    EXPECT_EQ(machine.peek16("page_top"), 14 * 24);
    expect_prompt_closed(machine);
}

// The find field takes 20h..80h by its limits, but the lowest is compared
// signed: 7Fh is stored, 80h and above are not, nor control bytes.
TEST(FindField, StoresUpTo7FhAndRefusesFrom80h) {
    Machine machine = start_viewer(long_build());
    queue_keys(machine, "f \x01\x80\xFF\x7F");
    machine.run();
    ASSERT_EQ(machine.last_stop(), Stop::idle);
    EXPECT_EQ(machine.cell(24, 40).ch, 0x7F);
    EXPECT_EQ(machine.cell(24, 41).ch, ' ');
    EXPECT_EQ(machine.cursor().col, 41);
    queue_keys(machine, "space enter");
    machine.run();
    const uint16_t field = machine.symbol("find_field");
    EXPECT_EQ(machine.peek8(testbed::psp_segment, field + 1), 2);
    EXPECT_EQ(machine.peek8(testbed::psp_segment, field + 2), 0x7F);
    EXPECT_EQ(machine.peek8(testbed::psp_segment, field + 3), ' ');
}

TEST(FindField, TheTwelfthCharacterEndsIt) {
    Machine machine = start_viewer(long_build());
    queue_keys(machine, "f abcdefghijklm");
    machine.run();
    ASSERT_EQ(machine.last_stop(), Stop::idle);
    const uint16_t field = machine.symbol("find_field");
    EXPECT_EQ(machine.peek8(testbed::psp_segment, field + 1), 12);
    EXPECT_EQ(machine.peek8(testbed::psp_segment, field + 2 + 11), 'l');
}

TEST(PageField, BackspaceDropsTheLastCharacterAndBlanksItsCell) {
    Machine machine = prompt_with("1 2 bs");
    EXPECT_EQ(machine.cursor().row, 24);
    EXPECT_EQ(machine.cursor().col, 52);
    EXPECT_EQ(machine.cell(24, 51), (testbed::Cell{'1', status_attr}));
    EXPECT_EQ(machine.cell(24, 52), (testbed::Cell{' ', status_attr}));
    // The place and the room are given back: "1", "3" and a third digit fill it.
    queue_keys(machine, "3 bs bs 0 1 3");
    machine.run();
    EXPECT_EQ(machine.peek16("page_top"), 12 * 24);
    EXPECT_EQ(page_field_count(machine), 3);
    expect_prompt_closed(machine);
}

TEST(PageField, BackspaceInAnEmptyFieldDoesNothing) {
    Machine machine = prompt_with("bs");
    EXPECT_EQ(machine.cursor().col, 51);
    EXPECT_EQ(machine.row_text(24).substr(44, 11), fixtures::kPagePrompt);
    queue_keys(machine, "2 enter");
    machine.run();
    EXPECT_EQ(machine.peek16("page_top"), 24);
}

TEST(PageField, ExtendedKeysAreDroppedWithTheirScanCode) {
    // Alt-M arrives as 00h 32h: the 32h must not be taken for a '2'.
    Machine machine = prompt_with("1 left up alt_m 2 enter");
    EXPECT_EQ(machine.peek16("page_top"), 11 * 24);
    EXPECT_EQ(machine.keys_queued(), 0u);
}

TEST(PageField, EscAfterDigitsCancelsWithTheirCount) {
    Machine machine = prompt_with("1 2 esc");
    ASSERT_EQ(machine.last_stop(), Stop::idle);
    EXPECT_EQ(page_field_count(machine), 2);
    EXPECT_EQ(machine.peek16("page_top"), 72);
    EXPECT_EQ(machine.peek16("current_line"), 72);
    EXPECT_EQ(top_line_shown(machine), 72);
    expect_prompt_closed(machine);
}

TEST(PageField, EscOrEnterFirstStoresNothing) {
    for (const char* key : {"esc", "enter"}) {
        SCOPED_TRACE(key);
        Machine machine = prompt_with(std::string("1 2 esc 3 ") + key);
        EXPECT_EQ(page_field_count(machine), 0);
        EXPECT_EQ(machine.peek16("page_top"), 72);
    }
}

TEST(PageField, CtrlCEndsTheProgramThroughDosWithTheCursorShowing) {
    Machine machine = prompt_with("1");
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
