// Start-up on a colour and a monochrome screen, and the exit on ESC from the
// first page, on the real build.
#include "case_names.h"
#include "dosbox.h"
#include "keys.h"
#include "screen_fixture.h"
#include "viewer_run.h"

namespace dayview_test {
namespace {

using testbed::Cell;
using testbed::Config;
using testbed::Machine;
using testbed::Stop;

const std::vector<std::string> two_lines = {"first", "second"};

struct ColourCase {
    const char* tail;
    uint8_t text_attr;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
    return out << (*c.tail ? c.tail : "no switch") << ", text_attr " << std::hex << int(c.text_attr) << "h";
}

class ColourStart : public testing::TestWithParam<ColourCase> {};

// The whole 16 KB buffer blank in text_attr, the border its background: with
// "/s" the text rows are blanks too, since the BIOS clears them in the same
// attribute, and only the status line's 79 cells differ.
TEST_P(ColourStart, BufferBorderAndModeRegister) {
    const ColourCase c = GetParam();
    dayview::Settings settings;
    settings.text_attr = c.text_attr;
    const Machine m = start_viewer(make_build(two_lines, settings), c.tail, redirected());
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    const Cell blank{' ', c.text_attr};
    EXPECT_TRUE(buffer_is(m, 24 * 80 + 79, 8192, blank));
    if (*c.tail != 0) {
        EXPECT_TRUE(buffer_is(m, 0, 24 * 80, blank));
    }
    EXPECT_EQ(m.border(), c.text_attr >> 4);
    EXPECT_EQ(m.border_sets(), 1u);
    EXPECT_EQ(m.mode_writes(), std::vector<uint8_t>{0x09});
    EXPECT_TRUE(m.cursor().hidden());
    EXPECT_EQ(m.cell(24, 0), (Cell{' ', 0x4E})) << "the status line painted";
    EXPECT_EQ(m.peek8("screen_attr"), c.text_attr);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes,
    ColourStart,
    testing::Values(ColourCase{"", 0x1F}, ColourCase{"", 0x9F}, ColourCase{" /s", 0x1F}, ColourCase{" /p", 0x9F}),
    NameByText{});

TEST(MonochromeStart, ClearedThroughTheBiosInGreyWithBorderAndModeUntouched) {
    Config config = monochrome();
    config.screen_attr = 0x70;  // what the screen held before
    for (const char* tail : {"", " /s"}) {
        SCOPED_TRACE(tail);
        config.stdout_redirected = *tail != 0;
        const Machine m = start_viewer(make_build(two_lines), tail, config);
        ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
        EXPECT_EQ(m.peek16("video_segment"), testbed::mono_text_segment);
        EXPECT_EQ(m.peek8("screen_attr"), 0x07);
        // The BIOS clear covers the 25 rows and nothing behind them.
        EXPECT_EQ(m.cell(24, 79), (Cell{' ', 0x07}));
        EXPECT_TRUE(buffer_is(m, 2000, 8192, Cell{' ', 0x70}));
        if (*tail != 0) {
            EXPECT_TRUE(buffer_is(m, 0, 24 * 80, Cell{' ', 0x07}));
        }
        EXPECT_EQ(m.border_sets(), 0u);
        EXPECT_TRUE(m.mode_writes().empty());
        EXPECT_EQ(m.retrace_reads(), 0u);
        EXPECT_TRUE(m.cursor().hidden());
    }
}

struct ExitCase {
    const char* name;
    bool monochrome;
    uint8_t shape_start, shape_end;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c) { return out << c.name; }

class EscFromFirstPage : public testing::TestWithParam<ExitCase> {};

TEST_P(EscFromFirstPage, BlankGreyBufferBlackBorderAndTheCursorAsFound) {
    const ExitCase c = GetParam();
    Config config = c.monochrome ? monochrome() : Config{};
    config.cursor_start = c.shape_start;
    config.cursor_end = c.shape_end;
    const auto build = make_build(two_lines);
    Machine m = start_viewer(build, "", config);
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    queue_keys(m, "esc");
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::terminated) << m.screen_dump();
    EXPECT_EQ(m.return_code(), 0);
    EXPECT_TRUE(buffer_is(m, 0, 8192, Cell{' ', 0x07}));
    EXPECT_EQ(m.border(), 0);
    // Blinking goes off at the exit on every adapter.
    ASSERT_FALSE(m.mode_writes().empty());
    EXPECT_EQ(m.mode_writes().back(), 0x09);
    EXPECT_EQ(m.cursor().start, c.shape_start);
    EXPECT_EQ(m.cursor().end, c.shape_end);
    EXPECT_EQ(m.cursor().row, 24);
    EXPECT_EQ(m.cursor().col, 34);
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         EscFromFirstPage,
                         testing::Values(ExitCase{"colour", false, 6, 7},
                                         ExitCase{"monochrome", true, 11, 12},
                                         ExitCase{"cursor invisible at start", false, 0x20, 0x00},
                                         ExitCase{"cursor invisible, monochrome", true, 0x30, 0x07}),
                         NameByText{});

// A DOS that nobody here wrote gives the same output and return code for the
// same keys: a page jump, whose prompt and echo go to standard output over a
// direct page, then ESC. With "/c" too, where every character cell waits for
// DOSBox's own retrace bit.
TEST(StartUpInDosbox, SameOutputAndReturnCodeAsTheVirtualPc) {
    SKIP_WITHOUT_DOSBOX();
    const auto build = make_build(two_lines);
    const std::string keys = "31\r\x1B";
    for (const char* tail : {"", " /c"}) {
        SCOPED_TRACE(tail);
        Machine m = start_viewer(build, tail, redirected());
        m.type(keys);
        ASSERT_EQ(m.run().stop, Stop::terminated) << m.screen_dump();
        EXPECT_EQ(m.stdout_bytes(), " Page:     1") << "nothing of the direct page";

        const DosboxRun run = run_in_dosbox(build, keys, {.tail = tail});
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.return_code, m.return_code());
        EXPECT_EQ(run.stdout_bytes, m.stdout_bytes());
    }
}

}  // namespace
}  // namespace dayview_test
