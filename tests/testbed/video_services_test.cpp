// The video BIOS, the equipment list and the CGA ports, register by register.
#include "probe.h"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

using testbed::Cell;
using testbed::Stop;

constexpr uint8_t video = 0x10;

TEST(TestbedVideoServices, CursorShapeAndPosition) {
    Probe probe;
    probe.call(video, {.ax = 0x0100, .cx = 0x2000});
    EXPECT_TRUE(probe.machine.cursor().hidden());
    probe.call(video, {.ax = 0x0100, .cx = 0x0B0C});
    // DH is the row and DL the column: 18h is 24 and 22h is 34. Function 03h must give the same DX
    // back, and the shape in CX.
    probe.call(video, {.ax = 0x0200, .dx = 0x1822});
    EXPECT_EQ(probe.machine.cursor().row, 24);
    EXPECT_EQ(probe.machine.cursor().col, 34);
    probe.call(video, {.ax = 0x0300});
    EXPECT_EQ(probe.answer().cx, 0x0B0C);
    EXPECT_EQ(probe.answer().dx, 0x1822);
    // BH is the page. This call comes last because a function not served stops the run.
    EXPECT_EQ(probe.call(video, {.ax = 0x0200, .bx = 0x0100}).detail, "int 10h AH=02h on page 1 not served");
}

TEST(TestbedVideoServices, ScrollClearsOrMovesTheWindowUp) {
    Probe probe;
    testbed::Machine& m = probe.machine;
    // A letter for each row, a to y, shows afterwards which row a line of text came from.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) m.set_cell(row, col, {uint8_t('a' + row), 0x07});
    // AL=0 blanks the whole window with the attribute in BH. CX and DX hold its corners, row in
    // the high byte, and both corners belong to it: rows 1 to 3, columns 2 to 4. The cells at
    // (3,5) and (0,2) lie just outside and keep their letters.
    probe.call(video, {.ax = 0x0600, .bx = 0x1E00, .cx = 0x0102, .dx = 0x0304});  // clear
    EXPECT_EQ(m.cell(1, 2), (Cell{' ', 0x1E}));
    EXPECT_EQ(m.cell(3, 4), (Cell{' ', 0x1E}));
    EXPECT_EQ(m.cell(3, 5), (Cell{'d', 0x07}));
    EXPECT_EQ(m.cell(0, 2), (Cell{'a', 0x07}));
    // The window is rows 10 to 13 at full width. Rows 12 and 13, m and n, move to 10 and 11, and
    // the two rows left free become blanks in 4Eh. Row 14 lies below the window and keeps its o.
    probe.call(video, {.ax = 0x0602, .bx = 0x4E00, .cx = 0x0A00, .dx = 0x0D4F});  // up 2
    EXPECT_EQ(m.row_text(10), std::string(80, 'm'));
    EXPECT_EQ(m.row_text(11), std::string(80, 'n'));
    EXPECT_EQ(m.cell(12, 79), (Cell{' ', 0x4E}));
    EXPECT_EQ(m.cell(13, 0), (Cell{' ', 0x4E}));
    EXPECT_EQ(m.row_text(14), std::string(80, 'o'));
    probe.call(video, {.ax = 0x0600, .bx = 0x0700, .cx = 0x0000, .dx = 0x184F});
    for (unsigned i = 0; i < 2000; ++i) ASSERT_EQ(m.cell_at(i), (Cell{' ', 0x07})) << i;
}

TEST(TestbedVideoServices, WriteCharacterWithAndWithoutAttributeKeepsTheCursor) {
    Probe probe;
    testbed::Machine& m = probe.machine;
    probe.call(video, {.ax = 0x0200, .dx = 0x054E});  // row 5, column 78
    // Three cells from column 78 are 78, 79 and column 0 of row 6; (6,1) shows that the run ends
    // there.
    probe.call(video, {.ax = 0x0978, .bx = 0x004E, .cx = 3});
    EXPECT_EQ(m.cell(5, 78), (Cell{'x', 0x4E}));
    EXPECT_EQ(m.cell(5, 79), (Cell{'x', 0x4E}));
    EXPECT_EQ(m.cell(6, 0), (Cell{'x', 0x4E})) << "a run goes on into the next row";
    EXPECT_EQ(m.cell(6, 1), (Cell{' ', 0x07}));
    // An attribute other than the 4Eh written before, so that keeping it can be told from writing
    // it again.
    m.set_cell(5, 78, {'q', 0x1F});
    // Function 0Ah lands on column 78 again, since the run of three before it left the cursor
    // where it was.
    probe.call(video, {.ax = 0x0A41, .cx = 1});
    EXPECT_EQ(m.cell(5, 78), (Cell{'A', 0x1F}));
    EXPECT_EQ(m.cell(5, 79), (Cell{'x', 0x4E}));
    EXPECT_EQ(m.cursor().row, 5);
    EXPECT_EQ(m.cursor().col, 78);
}

TEST(TestbedVideoServices, BorderColour) {
    Probe probe;
    // BH=0 selects the border and BL is its colour; with BH=1 the same function is refused.
    probe.call(video, {.ax = 0x0B00, .bx = 0x0009});
    EXPECT_EQ(probe.machine.border(), 9);
    EXPECT_EQ(probe.machine.border_sets(), 1u);
    EXPECT_EQ(probe.call(video, {.ax = 0x0B00, .bx = 0x0101}).detail, "int 10h AH=0Bh BH=1 not served");
}

TEST(TestbedVideoServices, EgaInformationOrNoneAndTheEquipmentList) {
    struct Case {
        std::optional<testbed::EgaAnswer> ega;
        // BX and CX as the program must find them after the call. The first two fields of the
        // answer become BH and BL, so {1, 1} gives 0101h, and the third is CX.
        uint16_t bx, cx;
    };
    const Case cases[] = {
        {testbed::EgaAnswer{0, 3, 0x0009}, 0x0003, 0x0009},
        {testbed::EgaAnswer{1, 1, 0x0000}, 0x0101, 0x0000},
        {std::nullopt, 0x0010, 0x1234},  // no EGA: the registers as the caller set them
    };
    for (const Case& c : cases) {
        Probe probe({.ega = c.ega, .equipment = 0x0030});
        // BL=10h asks for the EGA information. BL still 10h afterwards means that no EGA answered,
        // and the 1234h in CX shows that it too was left alone.
        probe.call(video, {.ax = 0x1200, .bx = 0x0010, .cx = 0x1234});
        EXPECT_EQ(probe.answer().bx, c.bx);
        EXPECT_EQ(probe.answer().cx, c.cx);
        // The equipment word comes from the configuration and is the same with an EGA or without.
        probe.call(0x11, {});
        EXPECT_EQ(probe.answer().ax, 0x0030);
    }
}

TEST(TestbedVideoServices, MonochromeBufferAtB000) {
    Probe probe({.text_segment = testbed::mono_text_segment});
    // The character lies at the even address and its attribute behind it. The cell read at the end
    // must follow the configured segment to B000h as well.
    probe.call(video, {.ax = 0x0941, .bx = 0x0070, .cx = 1});
    EXPECT_EQ(probe.machine.peek8(0xB000, 0), 'A');
    EXPECT_EQ(probe.machine.peek8(0xB000, 1), 0x70);
    EXPECT_EQ(probe.machine.cell(0, 0), (Cell{'A', 0x70}));
}

TEST(TestbedVideoServices, FunctionsNotInTheTableStopTheRun) {
    Probe probe;
    const testbed::RunResult result = probe.call(video, {.ax = 0x0F00});
    // The kind of stop is checked here; the other tests of refused calls compare the text alone.
    EXPECT_EQ(result.stop, Stop::unserved);
    EXPECT_EQ(result.detail, "int 10h AH=0Fh not served");
}

TEST(TestbedPorts, RetraceBitAsTheTestSetsItAndReadsCounted) {
    struct Case {
        testbed::Retrace retrace;
        std::vector<uint8_t> reads;
    };
    // alternating(2) gives two reads clear, then two set, and so on; the second argument true
    // makes it begin with the bit set.
    const Case cases[] = {
        {testbed::Retrace::always_set(), {0x09, 0x09, 0x09}},
        {testbed::Retrace::never_set(), {0x00, 0x00, 0x00}},
        {testbed::Retrace::alternating(2), {0x00, 0x00, 0x09, 0x09, 0x00}},
        {testbed::Retrace::alternating(1, true), {0x09, 0x00, 0x09}},
    };
    for (const Case& c : cases) {
        Probe probe({.retrace = c.retrace});
        for (const uint8_t expected : c.reads) {
            probe.request(Probe::Op::port_in, {.dx = 0x3DA});
            // Bit 3 is the vertical retrace. The mask leaves the other bits out, so the 01h within
            // the 09h values is not checked.
            EXPECT_EQ(probe.answer().ax & 0x08, expected & 0x08);
        }
        // A new probe for each case starts the count at zero, so it must equal the number of reads
        // made here.
        EXPECT_EQ(probe.machine.retrace_reads(), c.reads.size());
    }
}

TEST(TestbedPorts, ModeRegisterWritesRecordedOtherPortsStop) {
    Probe probe;
    probe.request(Probe::Op::port_out, {.ax = 0x09, .dx = 0x3D8});
    probe.request(Probe::Op::port_out, {.ax = 0x29, .dx = 0x3D8});
    EXPECT_EQ(probe.machine.mode_writes(), (std::vector<uint8_t>{0x09, 0x29}));
    EXPECT_EQ(probe.request(Probe::Op::port_in, {.dx = 0x60}).detail, "in from port 0060h not served");
    // The refused read has stopped the first probe's run, so the refused write gets a probe of its
    // own.
    Probe other;
    EXPECT_EQ(other.request(Probe::Op::port_out, {.dx = 0x3D9}).detail, "out to port 03D9h not served");
}

}  // namespace
}  // namespace dayview_test
