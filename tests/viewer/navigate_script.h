// What the key step tests share: a document whose every line names its own
// index, and a look at which page is shown and whether the last key drew
// anything. Key scripts are keys.h's.
#pragma once

#include "keys.h"
#include "viewer_run.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dayview_test {

inline std::vector<std::string> numbered_lines(unsigned count) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// The index named by the line on row 0, or -1 when row 0 holds no line.
inline int top_line_shown(const testbed::Machine& machine) {
    const std::string row = machine.row_text(0);
    if (row.rfind("line ", 0) != 0) return -1;
    int line = -1;
    std::from_chars(row.data() + 5, row.data() + row.size(), line);
    return line;
}

// A cell that no line of the fixture reaches: any draw of the page clears it.
inline constexpr testbed::Cell scribble{'#', 0x70};
inline void scribble_on_page(testbed::Machine& machine) { machine.set_cell(0, 79, scribble); }
inline bool page_drawn_since_scribble(const testbed::Machine& machine) { return machine.cell(0, 79) != scribble; }

}  // namespace dayview_test
