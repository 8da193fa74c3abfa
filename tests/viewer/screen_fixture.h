// What the start-up, screen, draw and status tests share: the two machines
// they start besides the default one, and rows of the text screen as cells,
// so that a test names what a user sees (characters and their attributes)
// and a failure prints the whole screen.
#pragma once

#include "testbed/machine.h"

#include "dayview/hex.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

namespace testbed {
inline void PrintTo(const Cell& cell, std::ostream* out) {
    *out << dayview::hex(cell.ch, 2) << "h/" << dayview::hex(cell.attr, 2) << 'h';
}
}  // namespace testbed

namespace dayview_test {

// A monochrome adapter: an EGA that answers display type 01h, the text
// buffer at B000h, and an equipment word that says so too.
inline testbed::Config monochrome() {
    testbed::Config config;
    config.text_segment = testbed::mono_text_segment;
    config.ega = testbed::EgaAnswer{1};
    config.equipment = 0x0030;
    return config;
}

inline testbed::Config redirected() {
    testbed::Config config;
    config.stdout_redirected = true;
    return config;
}

using Cells = std::vector<testbed::Cell>;

// The characters of `text`, each in `attr`.
inline Cells cells(std::string_view text, uint8_t attr) {
    Cells out;
    for (char ch : text) out.push_back({uint8_t(ch), attr});
    return out;
}

inline Cells cells(std::size_t count, testbed::Cell cell) { return Cells(count, cell); }

inline Cells operator+(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The row from column 0 holds `expected`, and the rest of it `rest`.
inline ::testing::AssertionResult row_is(const testbed::Machine& m,
                                         int row,
                                         const Cells& expected,
                                         testbed::Cell rest) {
    const Cells whole = expected + cells(80 - expected.size(), rest);
    for (int col = 0; col < 80; ++col)
        if (m.cell(row, col) != whole[col])
            return ::testing::AssertionFailure()
                   << "row " << row << " column " << col << ": " << ::testing::PrintToString(m.cell(row, col))
                   << " where " << ::testing::PrintToString(whole[col]) << " was expected\n"
                   << m.screen_dump();
    return ::testing::AssertionSuccess();
}

// Cells [first, last) of the whole 8192-cell buffer all equal `cell`.
inline ::testing::AssertionResult buffer_is(const testbed::Machine& m,
                                            unsigned first,
                                            unsigned last,
                                            testbed::Cell cell) {
    for (unsigned i = first; i < last; ++i)
        if (m.cell_at(i) != cell)
            return ::testing::AssertionFailure() << "cell " << i << " (row " << i / 80 << ", column " << i % 80
                                                 << "): " << ::testing::PrintToString(m.cell_at(i)) << " where "
                                                 << ::testing::PrintToString(cell) << " was expected\n"
                                                 << m.screen_dump();
    return ::testing::AssertionSuccess();
}

}  // namespace dayview_test
