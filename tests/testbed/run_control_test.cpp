// Run control and the memory watch: counted instructions, the budget, the
// write record and the stack's low-water mark.
#include "probe.h"
#include "test_programs.h"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

using testbed::Stop;

// An instruction added to the probe's entry code changes both 13s here. The int that reaches the
// idle point is itself counted.
TEST(TestbedRunControl, CountsEveryInstructionExactly) {
    testbed::Machine m = load_test_program("probe");
    const testbed::RunResult first = m.run();
    EXPECT_EQ(first.stop, Stop::idle);
    // The entry jump, five stores, call, pop, pushf, pop, the op reset, mov
    // and the int.
    EXPECT_EQ(first.instructions, 13u);
    EXPECT_EQ(m.total_instructions(), 13u);
    // The second run goes on from the idle point with the work named in op. The total grows by
    // that run's count, while the last-run count holds that run alone.
    m.poke8("op", uint8_t(Probe::Op::deep_stack));
    m.key(0);
    const testbed::RunResult second = m.run();
    EXPECT_EQ(m.last_run_instructions(), second.instructions);
    EXPECT_EQ(m.total_instructions(), 13u + second.instructions);
}

TEST(TestbedRunControl, AHangSpendsTheBudgetAndSaysSo) {
    Probe probe;
    probe.machine.poke8("op", uint8_t(Probe::Op::hang));
    probe.machine.key(0);
    const testbed::RunResult hang = probe.machine.run(100000);
    EXPECT_EQ(hang.stop, Stop::budget_spent);
    // The count may pass the budget by one instruction, no more.
    EXPECT_GE(hang.instructions, 100000u);
    EXPECT_LE(hang.instructions, 100001u);
    EXPECT_NE(hang.detail.find("instruction budget of 100000 spent"), std::string::npos) << hang.detail;
    EXPECT_EQ(probe.machine.run(5000).stop, Stop::budget_spent) << "a hang stays a hang";
}

TEST(TestbedRunControl, ACpuFaultIsACrashThatSaysWhere) {
    Probe probe;
    probe.machine.poke8(0x2000, 0x0010, 0x0F);  // 0F FF: an invalid opcode
    probe.machine.poke8(0x2000, 0x0011, 0xFF);
    // The segment goes in CX and the offset in BX, so the jump lands on the two bytes poked at
    // 2000:0010.
    const testbed::RunResult result = probe.request(Probe::Op::far_jump, {.bx = 0x0010, .cx = 0x2000});
    EXPECT_EQ(result.stop, Stop::crashed);
    EXPECT_NE(result.detail.find("at 2000:0010"), std::string::npos) << result.detail;
}

TEST(TestbedMemoryWatch, StrayWritesAndWritesInAProtectedRange) {
    Probe probe;
    testbed::Machine& m = probe.machine;
    m.forget_writes();
    probe.request(Probe::Op::store, {.ax = 1, .bx = 0x8000, .es = testbed::psp_segment});
    // B800:3FFF is BBFFFh, the last byte of the 16 KB text buffer. One byte further, B800:4000 is
    // BC000h and already stray.
    probe.request(Probe::Op::store, {.ax = 1, .bx = 0x3FFF, .es = 0xB800});
    EXPECT_TRUE(m.stray_writes().empty()) << "own segment and text buffer";
    EXPECT_EQ(m.program_writes_in(0x7F00, 0x8100), (std::vector<uint16_t>{0x8000}));
    probe.request(Probe::Op::store, {.ax = 1, .bx = 0x4000, .es = 0xB800});
    probe.request(Probe::Op::store, {.ax = 1, .bx = 0x0010, .es = 0x0000});
    ASSERT_EQ(m.stray_writes().size(), 2u);
    EXPECT_EQ(m.stray_writes()[0].address, 0xBC000u);
    EXPECT_EQ(m.stray_writes()[1].address, 0x00010u);
    EXPECT_EQ(m.stray_writes()[0].cs, testbed::psp_segment);
    // 11 is the distance in bytes from the label to the storing instruction, so a change to the
    // probe's code before it moves this number.
    EXPECT_EQ(m.stray_writes()[0].ip, m.symbol("store") + 11) << "the ES: store instruction";

    // Drops the two stray writes above, so that the empty lists below speak of the poke and the
    // BIOS call alone.
    m.forget_writes();
    m.poke8(testbed::psp_segment, 0x0300, 9);
    probe.call(0x10, {.ax = 0x0941, .bx = 0x0007, .cx = 1});
    EXPECT_TRUE(m.program_writes_in(0x0300, 0x0301).empty()) << "pokes are not program writes";
    EXPECT_TRUE(m.stray_writes().empty());
}

TEST(TestbedMemoryWatch, LowestStackPointer) {
    Probe probe;
    // SP starts at FFFEh and the call pushes one word. The int that follows adds nothing to the
    // mark, though a real one would push three words, down to FFF8h.
    EXPECT_EQ(probe.machine.lowest_sp(), 0xFFFC) << "the call at entry";
    probe.request(Probe::Op::deep_stack, {.cx = 0x0400});
    EXPECT_EQ(probe.machine.lowest_sp(), 0xFFFE - 0x0400);
}

TEST(TestbedRunControl, ScreenDumpShowsRowsAndAttributes) {
    Probe probe;
    probe.machine.set_cell(0, 0, {'H', 0x4E});
    probe.machine.set_cell(0, 1, {0x01, 0x07});
    const std::string dump = probe.machine.screen_dump();
    // A code that does not print, here 01h, shows as a dot. Attributes get letters in order of
    // appearance: 4Eh is A, and the second cell shares B with the blanks behind it.
    EXPECT_EQ(dump.substr(0, 8), " 0 |H.  ");
    EXPECT_NE(dump.find("| ABBB"), std::string::npos) << dump;
    EXPECT_NE(dump.find("A=4Eh B=07h"), std::string::npos) << dump;
}

}  // namespace
}  // namespace dayview_test
