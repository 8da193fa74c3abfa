// The adapter choice and the retrace wait, on the real build.
#include "case_names.h"
#include "keys.h"
#include "screen_fixture.h"
#include "viewer_run.h"

#include <optional>

namespace dayview_test {
namespace {

using testbed::Cell;
using testbed::Config;
using testbed::Machine;
using testbed::Retrace;
using testbed::Stop;

const std::vector<std::string> one_line = {"text"};

struct AdapterCase {
    const char* name;
    std::optional<uint8_t> ega_display_type;  // none: no EGA or VGA answers
    uint16_t equipment;
    uint16_t segment;
};

std::ostream& operator<<(std::ostream& out, const AdapterCase& c) { return out << c.name; }

class AdapterChoice : public testing::TestWithParam<AdapterCase> {};

// The virtual PC keeps its text buffer where the case expects it, so a write
// to the other segment would be a stray write.
TEST_P(AdapterChoice, SegmentAndEveryWriteThere) {
    const AdapterCase c = GetParam();
    Config config;
    config.text_segment = c.segment;
    config.equipment = c.equipment;
    config.ega = c.ega_display_type ? std::optional(testbed::EgaAnswer{*c.ega_display_type}) : std::nullopt;
    const auto build = make_build(one_line);
    Machine m = start_viewer(build, "", config);
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.peek16("video_segment"), c.segment);
    EXPECT_EQ(m.row_text(0).substr(0, 4), "text");
    queue_keys(m, "esc");
    m.run();
    EXPECT_EQ(m.return_code(), 0);
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         AdapterChoice,
                         testing::Values(
                             // With an EGA or VGA the equipment list is not consulted.
                             AdapterCase{"EGA colour, equipment monochrome", 0x00, 0x0030, 0xB800},
                             AdapterCase{"EGA monochrome, equipment colour", 0x01, 0x0020, 0xB000},
                             AdapterCase{"no EGA, equipment 0", std::nullopt, 0x0000, 0xB800},
                             AdapterCase{"no EGA, equipment 1 (40 columns)", std::nullopt, 0x0010, 0xB800},
                             AdapterCase{"no EGA, equipment 2", std::nullopt, 0x0020, 0xB800},
                             AdapterCase{"no EGA, equipment 3 (monochrome)", std::nullopt, 0x0030, 0xB000}),
                         NameByText{});

struct RetraceCase {
    const char* name;
    const char* tail;      // "/c" must not add waits to the exit
    unsigned clear_reads;  // the bit reads clear this many times from the exit on
    bool never_set;
    uint64_t reads;  // of port 3DAh during the exit
};

std::ostream& operator<<(std::ostream& out, const RetraceCase& c) { return out << c.name; }

class ExitRetraceWait : public testing::TestWithParam<RetraceCase> {};

TEST_P(ExitRetraceWait, OneBoundedWaitBeforeTheBlanking) {
    const RetraceCase c = GetParam();
    Machine m = start_viewer(make_build(one_line), c.tail);
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    const uint64_t before = m.retrace_reads();
    // The virtual PC's retrace phases count from its first read.
    m.config().retrace = c.never_set ? Retrace::never_set() : Retrace::alternating(unsigned(before) + c.clear_reads);
    queue_keys(m, "esc");
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::terminated) << m.screen_dump();
    EXPECT_EQ(m.return_code(), 0);
    EXPECT_EQ(m.retrace_reads() - before, c.reads);
    EXPECT_TRUE(buffer_is(m, 0, 8192, Cell{' ', 0x07}));
}

INSTANTIATE_TEST_SUITE_P(Displays,
                         ExitRetraceWait,
                         testing::Values(RetraceCase{"in retrace: one read", "", 0, false, 1},
                                         RetraceCase{"in retrace with /c: one read", " /c", 0, false, 1},
                                         // A wait for the display to be in retrace, not for a retrace to begin.
                                         RetraceCase{"40 reads outside, then in", "", 40, false, 41},
                                         RetraceCase{"40 reads outside with /c", " /c", 40, false, 41},
                                         // No status register at 3DAh: the wait gives up and the exit goes on.
                                         RetraceCase{"bit 3 never set", "", 0, true, 65535}),
                         NameByText{});

TEST(StartRetraceWait, ABitThatNeverSetsStillReachesTheFirstPage) {
    Config config;
    config.retrace = Retrace::never_set();
    const Machine m = start_viewer(make_build(one_line), "", config);
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.retrace_reads(), 65535u);
    EXPECT_EQ(m.row_text(0).substr(0, 4), "text");
}

}  // namespace
}  // namespace dayview_test
