// The video BIOS (int 10h), the equipment list (int 11h), the CGA status
// port and the text buffer, as the PC BIOS gives them in an 80x25 text mode
// on display page 0.
#include "machine_state.h"

namespace testbed {

uint32_t Machine::State::cell_address(int row, int col) const {
    return linear(config.text_segment, uint16_t((row * columns + col) * 2));
}

void Machine::State::put_char(int row, int col, uint8_t ch) { write8(cell_address(row, col), ch); }

void Machine::State::put_cell(int row, int col, uint8_t ch, uint8_t attr) {
    write8(cell_address(row, col), ch);
    write8(cell_address(row, col) + 1, attr);
}

void Machine::State::scroll_up(int lines, uint8_t attr, int top, int left, int bottom, int right) {
    bottom = std::min(bottom, rows - 1);
    right = std::min(right, columns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = height;  // 0 means clear the window
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            if (row + lines <= bottom) {
                const uint32_t from = cell_address(row + lines, col);
                put_cell(row, col, read8(from), read8(from + 1));
            } else {
                put_cell(row, col, ' ', attr);
            }
        }
}

// Teletype output as the IBM BIOS does it: BEL beeps, BS steps back (not past
// column 0), CR and LF move the cursor, anything else is written keeping the
// cell's attribute and wraps at column 80. Scrolling at the last row blanks
// the new row in the attribute of the cell under the cursor at that moment,
// as the BIOS reads it before it scrolls.
void Machine::State::teletype(uint8_t ch) {
    const auto line_feed = [this] {
        if (cursor_row < rows - 1)
            ++cursor_row;
        else
            scroll_up(1, read8(cell_address(cursor_row, cursor_col) + 1), 0, 0, rows - 1, columns - 1);
    };
    switch (ch) {
        case 0x07:
            ++bells;
            break;
        case 0x08:
            if (cursor_col > 0) --cursor_col;
            break;
        case 0x0D:
            cursor_col = 0;
            break;
        case 0x0A:
            line_feed();
            break;
        default:
            put_char(cursor_row, cursor_col, ch);
            if (++cursor_col == columns) {
                cursor_col = 0;
                line_feed();
            }
    }
}

uint8_t Machine::State::retrace_status() {
    const uint64_t index = retrace_reads++;
    bool in_retrace = true;
    switch (config.retrace.kind) {
        case Retrace::Kind::always:
            in_retrace = true;
            break;
        case Retrace::Kind::never:
            in_retrace = false;
            break;
        case Retrace::Kind::alternating: {
            const bool first_phase = (index / std::max(config.retrace.period, 1u)) % 2 == 0;
            in_retrace = first_phase == config.retrace.starts_set;
            break;
        }
    }
    // Bit 0 (display enable off) goes with bit 3 during vertical retrace.
    return in_retrace ? 0x09 : 0x00;
}

void Machine::State::int10() {
    const uint8_t ah = reg8(UC_X86_REG_AH), al = reg8(UC_X86_REG_AL);
    const uint8_t bh = reg8(UC_X86_REG_BH), bl = reg8(UC_X86_REG_BL);
    const uint16_t cx = reg(UC_X86_REG_CX);
    const auto page0_only = [&] {
        if (bh == 0) return true;
        stop(Stop::unserved, ah_name("10h") + " on page " + std::to_string(bh) + " not served");
        return false;
    };
    const auto write_run = [&](bool with_attr) {
        // The BIOS writes CX cells from the cursor on, row after row, without
        // moving the cursor.
        const unsigned start = cursor_row * columns + cursor_col;
        for (unsigned i = 0; i < cx && (start + i) * 2 < text_buffer_size; ++i) {
            const uint32_t address = linear(config.text_segment, uint16_t((start + i) * 2));
            write8(address, al);
            if (with_attr) write8(address + 1, bl);
        }
    };
    switch (ah) {
        case 0x01:
            cursor_start = reg8(UC_X86_REG_CH);
            cursor_end = reg8(UC_X86_REG_CL);
            break;
        case 0x02:
            if (!page0_only()) return;
            cursor_row = reg8(UC_X86_REG_DH);
            cursor_col = reg8(UC_X86_REG_DL);
            break;
        case 0x03:
            if (!page0_only()) return;
            set8(UC_X86_REG_CH, cursor_start);
            set8(UC_X86_REG_CL, cursor_end);
            set8(UC_X86_REG_DH, cursor_row);
            set8(UC_X86_REG_DL, cursor_col);
            break;
        case 0x06:
            scroll_up(al, bh, reg8(UC_X86_REG_CH), reg8(UC_X86_REG_CL), reg8(UC_X86_REG_DH), reg8(UC_X86_REG_DL));
            break;
        case 0x09:
            if (page0_only()) write_run(true);
            break;
        case 0x0A:
            if (page0_only()) write_run(false);
            break;
        case 0x0B:
            if (bh != 0) {
                stop(Stop::unserved, ah_name("10h") + " BH=" + std::to_string(bh) + " not served");
                return;
            }
            border = bl;
            ++border_sets;
            break;
        case 0x0E:
            teletype(al);
            break;
        case 0x12:
            if (bl != 0x10) {
                stop(Stop::unserved, ah_name("10h") + " BL=" + std::to_string(bl) + " not served");
                return;
            }
            if (config.ega) {  // a BIOS without EGA leaves the registers as they were
                set8(UC_X86_REG_BH, config.ega->display_type);
                set8(UC_X86_REG_BL, config.ega->memory);
                set(UC_X86_REG_CX, config.ega->features);
            }
            break;
        default:
            stop(Stop::unserved, ah_name("10h") + " not served");
    }
}

void Machine::State::int11() { set(UC_X86_REG_AX, config.equipment); }

// ---- what the screen shows

Cell Machine::cell(int row, int col) const { return cell_at(unsigned(row * columns + col)); }

Cell Machine::cell_at(unsigned index) const {
    const uint32_t address = linear(state_->config.text_segment, uint16_t(index * 2));
    return {state_->read8(address), state_->read8(address + 1)};
}

void Machine::set_cell(int row, int col, Cell cell) { state_->put_cell(row, col, cell.ch, cell.attr); }

std::string Machine::row_text(int row) const {
    std::string text;
    for (int col = 0; col < columns; ++col) text.push_back(char(cell(row, col).ch));
    return text;
}

// Each row as its 80 characters (control and non-ASCII bytes as '.'), then a
// letter per cell naming its attribute, with the letters explained below.
std::string Machine::screen_dump() const {
    std::string legend_letters;
    std::vector<uint8_t> legend_attrs;
    const auto letter = [&](uint8_t attr) {
        for (std::size_t i = 0; i < legend_attrs.size(); ++i)
            if (legend_attrs[i] == attr) return legend_letters[i];
        const char next = legend_attrs.size() < 26 ? char('A' + legend_attrs.size()) : '?';
        legend_attrs.push_back(attr);
        legend_letters.push_back(next);
        return next;
    };
    std::string dump;
    for (int row = 0; row < rows; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d |", row);
        dump += number;
        std::string attrs;
        for (int col = 0; col < columns; ++col) {
            const Cell c = cell(row, col);
            dump.push_back(c.ch >= 0x20 && c.ch < 0x7F ? char(c.ch) : '.');
            attrs.push_back(letter(c.attr));
        }
        dump += "| " + attrs + "\n";
    }
    const Cursor at = cursor();
    char tail[96];
    std::snprintf(
        tail, sizeof tail, "cursor row %d col %d shape %02Xh-%02Xh; attributes:", at.row, at.col, at.start, at.end);
    dump += tail;
    for (std::size_t i = 0; i < legend_attrs.size(); ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, " %c=%02Xh", legend_letters[i], legend_attrs[i]);
        dump += entry;
    }
    return dump + "\n";
}

Cursor Machine::cursor() const {
    return {state_->cursor_row, state_->cursor_col, state_->cursor_start, state_->cursor_end};
}
uint8_t Machine::border() const { return state_->border; }
unsigned Machine::border_sets() const { return state_->border_sets; }
const std::vector<uint8_t>& Machine::mode_writes() const { return state_->mode_writes; }
uint64_t Machine::retrace_reads() const { return state_->retrace_reads; }

}  // namespace testbed
