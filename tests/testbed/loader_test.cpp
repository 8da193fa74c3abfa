// Loading as DOS does: the program segment prefix, the command tail, the
// registers from the header, and the headers the virtual PC refuses.
#include "probe.h"
#include "test_programs.h"

#include "dayview/generator.hpp"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

using testbed::psp_segment;

TEST(TestbedLoader, RegistersAndProgramSegmentAsDosSetsThem) {
    Probe probe({}, " /s");
    const testbed::Machine& m = probe.machine;
    EXPECT_EQ(m.peek16("entry_cs"), psp_segment);
    EXPECT_EQ(m.peek16("entry_ds"), psp_segment);
    EXPECT_EQ(m.peek16("entry_es"), psp_segment);
    EXPECT_EQ(m.peek16("entry_ss"), psp_segment);
    EXPECT_EQ(m.peek16("entry_sp"), 0xFFFE);
    // The image lies at PSP:0100h: the code found its own label where the
    // linker put it for offset 100h.
    EXPECT_EQ(m.peek16("entry_ip"), m.symbol("after_call"));
    EXPECT_EQ(m.peek16("entry_flags") & 0x0600, 0x0200) << "IF set, DF clear";
    EXPECT_EQ(m.peek16(psp_segment, 0), 0x20CD) << "int 20h at PSP:0";
    EXPECT_EQ(m.peek8(psp_segment, 0x80), 3);
    EXPECT_EQ(m.peek8(psp_segment, 0x81), ' ');
    EXPECT_EQ(m.peek8(psp_segment, 0x82), '/');
    EXPECT_EQ(m.peek8(psp_segment, 0x83), 's');
    EXPECT_EQ(m.peek8(psp_segment, 0x84), 0x0D);
}

TEST(TestbedLoader, EmptyTailIsLengthZeroAndCr) {
    Probe probe;
    EXPECT_EQ(probe.machine.peek8(psp_segment, 0x80), 0);
    EXPECT_EQ(probe.machine.peek8(psp_segment, 0x81), 0x0D);
}

// DOS clears nothing behind the image: the bytes given lie there again and
// again up to the top of the segment, or zeros when none are given.
TEST(TestbedLoader, LeftoversBehindTheImageUpToTheTopOfTheSegment) {
    const std::size_t image_end = dayview::kImageBase + test_program("probe").size() - dayview::kMzHeaderSize;
    testbed::Machine left = load_test_program("probe", "", {.leftovers = {'a', 'b', 'c'}});
    for (const std::size_t offset : {image_end, image_end + 1, image_end + 2, image_end + 3, std::size_t(0xFFFF)})
        EXPECT_EQ(left.peek8(psp_segment, uint16_t(offset)), "abc"[(offset - image_end) % 3]) << std::hex << offset;
    const testbed::Machine bare = load_test_program("probe");
    EXPECT_EQ(bare.peek8(psp_segment, uint16_t(image_end)), 0);
    EXPECT_EQ(bare.peek8(psp_segment, 0xFFFF), 0);
}

TEST(TestbedLoader, RefusesWhatItCannotLoadAsDos) {
    struct Case {
        const char* name;
        std::size_t offset;
        uint16_t value;
        const char* message;
    };
    const Case cases[] = {
        {"signature", 0, 0x4141, "no MZ signature"},
        {"relocations", 6, 1, "1 relocation entries"},
        {"pages beyond the file", 4, 200, "the file has"},
        {"header larger than the file", 8, 0x0800, "header size"},
        {"minimum allocation beyond memory", 0x0A, 0xF000, "do not fit below A000h"},
        {"last page count", 2, 600, "over 511"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> exe = test_program("probe");
        exe[c.offset] = uint8_t(c.value);
        exe[c.offset + 1] = uint8_t(c.value >> 8);
        testbed::Machine machine;
        try {
            machine.load(exe);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    testbed::Machine machine;
    EXPECT_THROW(machine.load(test_program("probe"), std::string(127, 'x')), std::runtime_error);
}

}  // namespace
}  // namespace dayview_test
