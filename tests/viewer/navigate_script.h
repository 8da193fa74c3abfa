// What the key step tests share: a document whose every line names its own
// index, key scripts written as words, and a look at which page is shown and
// whether the last key drew anything.
#pragma once

#include "viewer_run.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dayview_test {

inline std::vector<std::string> numbered_lines(unsigned count) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// A script is words separated by blanks. A word is a key name below, or
// characters typed as they stand; "word*n" repeats it n times.
inline void queue_keys(testbed::Machine& machine, std::string_view script) {
    static const std::map<std::string, int, std::less<>> extended = {
        {"pgdn", 0x51},
        {"pgup", 0x49},
        {"up", 0x48},
        {"down", 0x50},
        {"home", 0x47},
        {"end", 0x4F},
        {"left", 0x4B},
        {"f9", 0x43},
        {"ins", 0x52},
        {"f1", 0x3B},
        {"alt-f", 0x21},
        {"alt-h", 0x23},
        {"alt-m", 0x32},  // Alt-M's scan code is the byte of '2'
        {"ext-esc", 0x1B}};
    static const std::map<std::string, uint8_t, std::less<>> ordinary = {
        {"enter", 0x0D}, {"esc", 0x1B}, {"space", 0x20}, {"bs", 0x08}, {"ctrl-c", 0x03}};
    while (!script.empty()) {
        const std::size_t blank = script.find(' ');
        std::string_view word = script.substr(0, blank);
        script = blank == std::string_view::npos ? std::string_view{} : script.substr(blank + 1);
        if (word.empty()) continue;
        unsigned times = 1;
        if (const std::size_t star = word.rfind('*'); star != std::string_view::npos && star > 0) {
            std::from_chars(word.data() + star + 1, word.data() + word.size(), times);
            word = word.substr(0, star);
        }
        for (unsigned i = 0; i < times; ++i) {
            if (auto e = extended.find(word); e != extended.end())
                machine.extended_key(uint8_t(e->second));
            else if (auto o = ordinary.find(word); o != ordinary.end())
                machine.key(o->second);
            else
                machine.type(word);
        }
    }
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
