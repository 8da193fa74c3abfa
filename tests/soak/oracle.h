// What a run must show, worked out from the document alone: the page at a
// top line as each page form leaves it, the status line, the exit states,
// and the services the viewer is meant to call. Each check gives back an
// empty string when the machine agrees, else what differs.
#pragma once

#include "machine.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace dayview_soak {

inline std::string hex_byte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", value & 0xFF);
    return text;
}

struct PageForm {
    bool direct = true;       // into video memory, else through standard output
    uint8_t screen_attr = 0;  // text_attr on a colour screen, 07h on a monochrome one
    uint8_t text_attr = 0;
};

// Rows 0-23 after a draw at `top`: a direct page fills the text area with
// 00h in text_attr and writes its text in screen_attr; a standard-output
// page blanks it through the BIOS in screen_attr and the console writes the
// text into those cells. A TAB is 8 blanks wherever it stands.
inline std::vector<testbed::Cell> page_cells(const std::vector<std::string>& records,
                                             std::size_t top,
                                             const PageForm& form) {
    const testbed::Cell empty =
        form.direct ? testbed::Cell{0x00, form.text_attr} : testbed::Cell{' ', form.screen_attr};
    std::vector<testbed::Cell> cells(24 * 80, empty);
    for (std::size_t row = 0; row < 24 && top + row < records.size(); ++row) {
        std::size_t col = 0;
        for (const char ch : records[top + row]) {
            const int width = ch == '\t' ? 8 : 1;
            for (int i = 0; i < width && col < 80; ++i)
                cells[row * 80 + col++] = {uint8_t(ch == '\t' ? ' ' : ch), form.screen_attr};
        }
    }
    return cells;
}

// What a standard-output page at `top` writes: each line with its TABs
// expanded, and CR LF behind every line stored in at most 79 bytes.
inline std::string stdout_page(const std::vector<std::string>& records, std::size_t top) {
    std::string out;
    for (std::size_t i = top; i < records.size() && i < top + 24; ++i) {
        for (const char ch : records[i]) out += ch == '\t' ? std::string(8, ' ') : std::string(1, ch);
        if (records[i].size() <= 79) out += "\r\n";
    }
    return out;
}

inline std::string cell_text(testbed::Cell c) {
    const char shown = c.ch >= 0x20 && c.ch < 0x7F ? char(c.ch) : '.';
    return std::string("'") + shown + "' " + hex_byte(c.ch) + "/" + hex_byte(c.attr);
}

// The first cell of rows 0-23 that differs from `want`.
inline std::string compare_text_area(const testbed::Machine& m, const std::vector<testbed::Cell>& want) {
    for (int i = 0; i < 24 * 80; ++i) {
        const testbed::Cell got = m.cell(i / 80, i % 80);
        if (!(got == want[std::size_t(i)]))
            return "row " + std::to_string(i / 80) + " column " + std::to_string(i % 80) + " shows " + cell_text(got) +
                   ", expected " + cell_text(want[std::size_t(i)]);
    }
    return {};
}

inline const std::string kNormalStatus =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  \x18\x19  PgDn   ";
inline const std::string kPauseStatus = " Press Any Key to Continue" + std::string(41, ' ') + "ESC to Quit ";

// Row 24: the status text on columns 0-78 in status_attr; column 79 as the
// start-up clear left it.
inline std::string compare_status_row(const testbed::Machine& m,
                                      bool pause,
                                      uint8_t status_attr,
                                      testbed::Cell corner) {
    const std::string& text = pause ? kPauseStatus : kNormalStatus;
    for (int col = 0; col < 80; ++col) {
        const testbed::Cell want = col < 79 ? testbed::Cell{uint8_t(text[std::size_t(col)]), status_attr} : corner;
        const testbed::Cell got = m.cell(24, col);
        if (!(got == want))
            return "status row column " + std::to_string(col) + " shows " + cell_text(got) + ", expected " +
                   cell_text(want);
    }
    return {};
}

// The blanked screen every ESC leaves, and the end of pause mode too: 8192
// cells blank in 07h, border black, the mode register set, the cursor shape
// of the start, return code 0; only the cursor's place differs.
inline std::string compare_blanked_exit(
    const testbed::Machine& m, uint8_t row, uint8_t col, uint8_t shape_start, uint8_t shape_end) {
    if (m.last_stop() != testbed::Stop::terminated)
        return "the program did not end: " + testbed::to_string(m.last_stop()) + " " + m.last_detail();
    if (m.return_code() != 0) return "return code " + std::to_string(m.return_code().value_or(-1));
    for (unsigned i = 0; i < 8192; ++i)
        if (!(m.cell_at(i) == testbed::Cell{' ', 0x07}))
            return "cell " + std::to_string(i) + " of the buffer is " + cell_text(m.cell_at(i));
    if (m.border_sets() == 0 || m.border() != 0) return "border " + hex_byte(m.border());
    if (m.mode_writes().empty() || m.mode_writes().back() != 0x09) return "mode register not set to 09h";
    const testbed::Cursor c = m.cursor();
    if (c.row != row || c.col != col || c.start != shape_start || c.end != shape_end)
        return "cursor at " + std::to_string(c.row) + "," + std::to_string(c.col) + " shape " + hex_byte(c.start) +
               "-" + hex_byte(c.end);
    return {};
}

// The services the viewer is meant to call, as the virtual PC names them.
// The clone file is the first file handle the virtual PC gives out.
inline const std::set<std::string>& viewer_services() {
    static const std::set<std::string> allowed = {"int 10h AH=01h",
                                                  "int 10h AH=02h",
                                                  "int 10h AH=03h",
                                                  "int 10h AH=06h",
                                                  "int 10h AH=09h",
                                                  "int 10h AH=0Ah",
                                                  "int 10h AH=0Bh",
                                                  "int 10h AH=12h",
                                                  "int 11h",
                                                  "int 21h AH=02h",
                                                  "int 21h AH=07h",
                                                  "int 21h AH=08h",
                                                  "int 21h AH=0Bh",
                                                  "int 21h AH=35h",
                                                  "int 21h AH=3Ch",
                                                  "int 21h AH=3Eh BX=0005h",
                                                  "int 21h AH=40h BX=0001h",
                                                  "int 21h AH=40h BX=0004h",
                                                  "int 21h AH=40h BX=0005h",
                                                  "int 21h AH=4Ch",
                                                  "int 33h AX=0000h",
                                                  "int 33h AX=0005h",
                                                  "int 33h AX=000Bh",
                                                  "in 03DAh",
                                                  "out 03D8h"};
    return allowed;
}

inline std::string unexpected_services(const testbed::Machine& m) {
    std::string found;
    for (const auto& [name, count] : m.services_called())
        if (!viewer_services().count(name)) found += (found.empty() ? "" : ", ") + name;
    return found.empty() ? found : "services the viewer is not meant to call: " + found;
}

}  // namespace dayview_soak
