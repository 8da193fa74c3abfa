// DOS: standard input with its Ctrl-C check, the interrupt vectors, files
// with injected faults, the printer, and termination.
#include "probe.h"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

using testbed::Stop;

// DOS services share this interrupt and AH picks the function, so .ax = 0x0700 calls 07h with AL
// zero.
constexpr uint8_t dos = 0x21;

TEST(TestbedKeyboard, ReadsTakeTheQueuedByteAndTheStatusCallLeavesIt) {
    Probe probe;
    probe.call(dos, {.ax = 0x0700}, "A");
    EXPECT_EQ(probe.answer().ax & 0xFF, 'A');
    probe.call(dos, {.ax = 0x0700}, "\x03");
    EXPECT_EQ(probe.answer().ax & 0xFF, 0x03) << "07h hands Ctrl-C over as a byte";
    probe.call(dos, {.ax = 0x0B00}, "k");
    EXPECT_EQ(probe.answer().ax & 0xFF, 0xFF);
    // The k that 0Bh left queued stands before this request's trigger, yet the read gives m: the
    // probe passes over leftover bytes until its trigger.
    probe.call(dos, {.ax = 0x0800}, "m");
    EXPECT_EQ(probe.answer().ax & 0xFF, 'm');
    probe.request(Probe::Op::poll, {.cx = 0}, "p");
    EXPECT_EQ(probe.answer().ax, 'p') << "the status call left the key for the read";
    // An extended key is queued as two bytes, 00h and the scan code, and the earlier input is used
    // up, so the count is 2.
    probe.machine.extended_key(testbed::scan::pgdn);
    EXPECT_EQ(probe.machine.keys_queued(), 2u);
}

// With nothing queued the program waits inside the call; fed, it goes on
// from that same call.
TEST(TestbedKeyboard, WaitingWithNothingQueuedIsTheIdlePoint) {
    for (const uint16_t ax : {0x0B00, 0x0700, 0x0800}) {
        Probe probe;
        // A marker none of these calls returns: the probe stores res_ax after its call comes back,
        // so an unchanged 5555h shows it is still inside.
        probe.machine.poke16("res_ax", 0x5555);
        EXPECT_EQ(probe.call(dos, {.ax = ax}).stop, Stop::idle);
        EXPECT_EQ(probe.answer().ax, 0x5555) << "the call has not come back";
        probe.machine.key('z');
        EXPECT_EQ(probe.machine.run().stop, Stop::idle);
        EXPECT_EQ(probe.answer().ax & 0xFF, ax == 0x0B00 ? 0xFF : 'z') << std::hex << ax;
    }
}

TEST(TestbedKeyboard, CtrlCEndsTheProgramAsDosDoesInStatusReadAndOutput) {
    // Status, read with Ctrl-C check, and character output. DX matters to 02h alone, whose A must
    // not appear: column 3 holds ^ instead.
    for (const uint16_t ax : {0x0B00, 0x0800, 0x0241}) {
        Probe probe({.cursor_row = 5, .cursor_col = 3});
        const testbed::RunResult result = probe.call(dos, {.ax = ax, .dx = 'A'}, "\x03z");
        EXPECT_EQ(result.stop, Stop::break_ended) << std::hex << ax;
        EXPECT_EQ(probe.machine.row_text(5).substr(3, 3), "^C ");
        EXPECT_EQ(probe.machine.cursor().row, 6);
        EXPECT_EQ(probe.machine.cursor().col, 0);
        EXPECT_FALSE(probe.machine.return_code());
        // Ctrl-C was taken from the queue and the z behind it was not, so one byte remains.
        EXPECT_EQ(probe.machine.keys_queued(), 1u);
        probe.machine.key(0);
        EXPECT_EQ(probe.machine.run().stop, Stop::break_ended) << "nothing runs after it";
    }
}

TEST(TestbedDosServices, InterruptVectorsForEachMouseSetting) {
    struct Case {
        testbed::MouseDriver mouse;
        bool null;
        bool bare_iret;
    };
    for (const Case c : {Case{testbed::MouseDriver::installed, false, false},
                         Case{testbed::MouseDriver::bare_iret, false, true},
                         Case{testbed::MouseDriver::null_vector, true, false}}) {
        Probe probe({.mouse = c.mouse});
        // Function 35h returns the vector named in AL, here 33h for the mouse, as segment ES and
        // offset BX.
        probe.call(dos, {.ax = 0x3533});
        const auto a = probe.answer();
        EXPECT_EQ(a.es == 0 && a.bx == 0, c.null);
        // A null vector points at 0000:0000, which is the vector table and no handler, so there is
        // no first byte to compare. CFh is the IRET opcode.
        if (!c.null) {
            EXPECT_EQ(probe.machine.peek8(a.es, a.bx) == 0xCF, c.bare_iret);
        }
    }
}

// Each test gets a fresh probe, so handles, files and write counts start anew. create() and
// write() share the probe's one buffer, each filling it just before its call.
class TestbedFiles : public ::testing::Test {
protected:
    testbed::RunResult create(std::string_view name) {
        probe.put(std::string(name) + '\0');
        return probe.call(dos, {.ax = 0x3C00, .cx = 0, .dx = probe.buffer()});
    }
    Probe::Answer write(uint16_t handle, std::string_view bytes) {
        probe.put(bytes);
        probe.call(dos, {.ax = 0x4000, .bx = handle, .cx = uint16_t(bytes.size()), .dx = probe.buffer()});
        return probe.answer();
    }
    Probe::Answer close(uint16_t handle) {
        probe.call(dos, {.ax = 0x3E00, .bx = handle});
        return probe.answer();
    }
    Probe probe;
};

TEST_F(TestbedFiles, CreateWriteCloseAndTruncate) {
    create("feb01.txt");
    EXPECT_FALSE(probe.answer().carry());
    EXPECT_EQ(probe.answer().ax, 5);
    EXPECT_EQ(write(5, "line\r\n").ax, 6);
    EXPECT_EQ(probe.machine.file("FEB01.TXT"), "") << "until the close, the directory entry is the create's";
    EXPECT_EQ(probe.machine.open_files(), std::vector<std::string>{"FEB01.TXT"});
    EXPECT_FALSE(close(5).carry());
    EXPECT_EQ(probe.machine.file("FEB01.TXT"), "line\r\n");
    EXPECT_TRUE(probe.machine.open_files().empty());
    EXPECT_EQ(probe.machine.files_open_at_idle(), std::vector<std::string>{"FEB01.TXT"})
        << "the probe waited for its next request with the file open";
    EXPECT_TRUE(close(5).carry());
    EXPECT_EQ(probe.answer().ax, 6);
    EXPECT_TRUE(write(5, "x").carry());
    create("FEB01.TXT");
    EXPECT_EQ(probe.answer().ax, 5) << "the lowest free handle again";
    close(5);
    // Creating an existing name empties it, and names match in either case.
    EXPECT_EQ(probe.machine.file("feb01.txt"), "");
    EXPECT_EQ(probe.machine.files_created(), 2u);
    create("..\\x.txt");
    EXPECT_TRUE(probe.answer().carry()) << "only the current directory";
}

// 20 handles a process, 5 of them taken from the start.
TEST_F(TestbedFiles, FifteenFilesOpenAtOnceAndTheNextCreateFails) {
    // Handles 5 to 19 are handed out in order, 5 + 14 = 19 being the last of the 20.
    for (uint16_t i = 0; i < 15; ++i) {
        create("F" + std::to_string(i) + ".TXT");
        ASSERT_FALSE(probe.answer().carry()) << i;
        EXPECT_EQ(probe.answer().ax, 5 + i);
    }
    create("LAST.TXT");
    EXPECT_TRUE(probe.answer().carry());
    EXPECT_EQ(probe.answer().ax, 4) << "too many open files";
    EXPECT_FALSE(probe.machine.file("LAST.TXT"));
    // Frees one from the middle, so the next create must find the gap rather than a number past
    // the end.
    EXPECT_FALSE(close(9).carry());
    create("LAST.TXT");
    EXPECT_EQ(probe.answer().ax, 9) << "a closed handle is free again";
    EXPECT_EQ(probe.machine.open_files().size(), 15u);
}

TEST_F(TestbedFiles, PrinterIsHandleFour) {
    // The explicit length 6 keeps the NUL inside the data; without it the string would stop after
    // b.
    EXPECT_EQ(write(4, std::string("a\tb\0\r\n", 6)).ax, 6);
    EXPECT_EQ(probe.machine.printer_bytes(), std::string("a\tb\0\r\n", 6));
}

TEST_F(TestbedFiles, InjectedFaults) {
    // Writes are counted per handle, failed ones included. On handle 5 the first passes, the
    // second stores nothing, the third stores "th" of "three", and the fourth passes, giving "one
    // " + "th" + "four".
    probe.machine.config().write_faults = {
        {.handle = 5, .nth = 2, .kind = testbed::WriteFault::Kind::fail, .error = 5},
        {.handle = 5, .nth = 3, .kind = testbed::WriteFault::Kind::short_write, .written = 2},
        {.handle = 4, .nth = 1, .kind = testbed::WriteFault::Kind::fail, .error = 0x1D},
    };
    create("CLONE.TXT");
    EXPECT_EQ(write(5, "one ").ax, 4);
    const auto failed = write(5, "two ");
    EXPECT_TRUE(failed.carry());
    EXPECT_EQ(failed.ax, 5);
    const auto short_write = write(5, "three");
    EXPECT_FALSE(short_write.carry());
    EXPECT_EQ(short_write.ax, 2);
    EXPECT_EQ(write(5, "four").ax, 4);
    close(5);
    EXPECT_EQ(probe.machine.file("CLONE.TXT"), "one thfour");
    // Handle 4 has its own count, so this is its first write although handle 5 has had four.
    EXPECT_TRUE(write(4, "p").carry());
    EXPECT_EQ(write(4, "q").ax, 1);
    EXPECT_EQ(probe.machine.printer_bytes(), "q");

    probe.machine.config().create_fails = true;
    create("OTHER.TXT");
    EXPECT_TRUE(probe.answer().carry());
    EXPECT_EQ(probe.answer().ax, 5);
    EXPECT_FALSE(probe.machine.file("OTHER.TXT"));
}

TEST_F(TestbedFiles, TerminationKeepsWhatWasWrittenAndTheReturnCode) {
    create("KEPT.TXT");
    write(5, "so far");
    // AH=4Ch ends the program with AL, here 07h, as its return code; the file is still open at
    // this point.
    EXPECT_EQ(probe.call(dos, {.ax = 0x4C07}).stop, Stop::terminated);
    EXPECT_EQ(probe.machine.return_code(), 7);
    EXPECT_EQ(probe.machine.file("KEPT.TXT"), "so far") << "DOS closes the program's files at its end";
    EXPECT_TRUE(probe.machine.open_files().empty());
    EXPECT_EQ(probe.machine.run().stop, Stop::terminated);
}

// Each case takes a fresh probe, because none of these calls brings the program back to wait for
// another request.
TEST(TestbedDosServices, OtherWaysToEndAndFunctionsNotServed) {
    Probe by_int20;
    EXPECT_EQ(by_int20.call(0x20, {}).stop, Stop::terminated);
    EXPECT_EQ(by_int20.machine.return_code(), 0);
    Probe unserved;
    const testbed::RunResult result = unserved.call(dos, {.ax = 0x0900});
    EXPECT_EQ(result.stop, Stop::unserved);
    EXPECT_EQ(result.detail, "int 21h AH=09h not served");
    EXPECT_EQ(unserved.machine.last_detail(), result.detail);
    Probe other_vector;
    EXPECT_EQ(other_vector.call(0x16, {}).detail, "int 16h not served");
}

}  // namespace
}  // namespace dayview_test
