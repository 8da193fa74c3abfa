// The console behind DOS 40h on handle 1 and 02h: the BIOS teletype at the
// cursor, or a captured standard output when it is redirected.
#include "probe.h"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

using testbed::Cell;

constexpr uint8_t dos = 0x21;

// Writes the bytes through DOS 40h on handle 1.
void write_stdout(Probe& probe, std::string_view bytes) {
    probe.put(bytes);
    probe.call(dos, {.ax = 0x4000, .bx = 1, .cx = uint16_t(bytes.size()), .dx = probe.buffer()});
    ASSERT_EQ(probe.answer().ax, bytes.size());
    ASSERT_FALSE(probe.answer().carry());
}

// Each row painted in its own attribute, so a test sees which cells kept theirs.
Probe painted_screen(testbed::Config config = {}) {
    Probe probe(std::move(config));
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) probe.machine.set_cell(row, col, {'.', uint8_t(0x10 + row)});
    return probe;
}

TEST(TestbedConsole, EachByteAsTheBiosTeletypeShowsIt) {
    struct Case {
        const char* name;
        uint8_t row, col;  // cursor before
        std::string bytes;
        uint8_t end_row, end_col;
        std::vector<std::pair<std::pair<int, int>, Cell>> cells;
        unsigned bells = 0;
    };
    const Case cases[] = {
        {"text keeps each cell's attribute",
         3,
         10,
         "ab",
         3,
         12,
         {{{3, 10}, {'a', 0x13}}, {{3, 11}, {'b', 0x13}}, {{3, 12}, {'.', 0x13}}}},
        {"CR to column 0", 3, 10, "a\rb", 3, 1, {{{3, 0}, {'b', 0x13}}, {{3, 10}, {'a', 0x13}}}},
        {"LF down one row, same column", 3, 10, "a\nb", 4, 12, {{{4, 11}, {'b', 0x14}}}},
        {"BS steps back", 3, 10, "ab\bc", 3, 12, {{{3, 11}, {'c', 0x13}}}},
        {"BS stops at column 0", 3, 0, "\b\bz", 3, 1, {{{3, 0}, {'z', 0x13}}}},
        {"BEL rings and shows nothing", 3, 10, "\a", 3, 10, {{{3, 10}, {'.', 0x13}}}, 1},
        {"wrap at column 80", 3, 78, "xyz", 4, 1, {{{3, 79}, {'y', 0x13}}, {{4, 0}, {'z', 0x14}}}},
        {"NUL and marker bytes are characters",
         3,
         10,
         std::string("\0\xE0", 2),
         3,
         12,
         {{{3, 10}, {0x00, 0x13}}, {{3, 11}, {0xE0, 0x13}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe = painted_screen({.cursor_row = c.row, .cursor_col = c.col});
        write_stdout(probe, c.bytes);
        EXPECT_EQ(probe.machine.cursor().row, c.end_row);
        EXPECT_EQ(probe.machine.cursor().col, c.end_col);
        for (const auto& [at, cell] : c.cells)
            EXPECT_EQ(probe.machine.cell(at.first, at.second), cell) << at.first << "," << at.second << "\n"
                                                                     << probe.machine.screen_dump();
        EXPECT_EQ(probe.machine.bells(), c.bells);
    }
}

// At the last row a line end scrolls the screen up; the new row is blank in
// the attribute of the cell under the cursor when the BIOS scrolls.
TEST(TestbedConsole, ScrollAtTheLastRowBlanksTheNewRowInTheCursorCellsAttribute) {
    Probe probe = painted_screen({.cursor_row = 24, .cursor_col = 5});
    probe.machine.set_cell(24, 7, {'.', 0x4E});
    write_stdout(probe, "ab\n");
    const testbed::Machine& m = probe.machine;
    EXPECT_EQ(m.cell(0, 0), (Cell{'.', 0x11})) << "row 1 moved to row 0";
    EXPECT_EQ(m.cell(23, 5), (Cell{'a', 0x28}));
    EXPECT_EQ(m.cell(23, 7), (Cell{'.', 0x4E}));
    for (int col = 0; col < 80; ++col) EXPECT_EQ(m.cell(24, col), (Cell{' ', 0x4E})) << col;
    EXPECT_EQ(m.cursor().row, 24);
    EXPECT_EQ(m.cursor().col, 7);

    write_stdout(probe, "\r" + std::string(80, 'w'));  // the wrap at the last row scrolls too
    EXPECT_EQ(m.row_text(23), std::string(80, 'w'));
    EXPECT_EQ(m.cell(24, 0), (Cell{' ', 0x4E})) << "attribute of column 0, where the wrap put the cursor";
    EXPECT_EQ(m.cursor().col, 0);
}

TEST(TestbedConsole, DosCharacterOutputAndBiosTeletypeShareTheConsole) {
    Probe probe = painted_screen({.cursor_row = 2, .cursor_col = 0});
    probe.call(dos, {.ax = 0x0200, .dx = 'Q'});
    EXPECT_EQ(probe.answer().ax & 0xFF, 'Q');
    probe.call(dos, {.ax = 0x0200, .dx = 0x07});
    probe.call(0x10, {.ax = 0x0E00 | 'R'});
    probe.call(0x10, {.ax = 0x0E07});
    EXPECT_EQ(probe.machine.row_text(2).substr(0, 3), "QR.");
    EXPECT_EQ(probe.machine.bells(), 2u);
    EXPECT_EQ(probe.machine.cursor().col, 2);
}

TEST(TestbedConsole, RedirectedOutputIsCapturedAndTheScreenKept) {
    Probe probe = painted_screen({.stdout_redirected = true, .cursor_row = 2, .cursor_col = 4});
    write_stdout(probe, "one\r\n\a");
    probe.call(dos, {.ax = 0x0200, .dx = 'x'});
    probe.call(dos, {.ax = 0x0200, .dx = 0x07});
    EXPECT_EQ(probe.machine.stdout_bytes(), "one\r\n\ax\a");
    EXPECT_EQ(probe.machine.bells(), 1u) << "DOS 02h's bell counts, a BEL byte in a file does not";
    EXPECT_EQ(probe.machine.row_text(2), std::string(80, '.'));
    EXPECT_EQ(probe.machine.cursor().col, 4);
    // Standard error is the console itself, redirected or not.
    probe.put("e");
    probe.call(dos, {.ax = 0x4000, .bx = 2, .cx = 1, .dx = probe.buffer()});
    EXPECT_EQ(probe.machine.cell(2, 4).ch, 'e');
}

}  // namespace
}  // namespace dayview_test
