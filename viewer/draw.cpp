#include "draw.h"

#include "document.h"
#include "pc/bios.h"
#include "pc/machine.h"
#include "screen.h"
#include "state.h"
#include "status.h"

namespace {

constexpr uint16_t text_area_end = 24 * row_bytes;
constexpr uint8_t tab_width = 8;
// A standard-output line stored in 80 bytes or more fills its row, and the
// console's own wrap ends it.
constexpr uint8_t longest_ended_line = 79;

// The line behind the last one on a page of `height` rows from current_line.
uint16_t page_end(uint16_t height) {
    uint16_t end = current_line + height;
    if (end > settings_block.line_count) end = settings_block.line_count;
    return end;
}

// A marker byte takes no cell: it opens its span, or closes it back to
// text_attr when its attribute is already in force.
uint8_t toggle_mark(uint8_t attr, uint8_t mark_attr) {
    return attr == mark_attr ? settings_block.text_attr : mark_attr;
}

}  // namespace

void draw_page_direct() {
    clear_text_area();
    const uint8_t* record = locate_line(current_line + 1);
    // One running attribute for the whole page: a span open at the end of a
    // line goes on into the next.
    uint8_t attr = screen_attr;
    uint16_t end = page_end(page_lines);
    uint16_t row = 0;
    do {
        DrawnLine line = draw_line_direct(record, row, attr);
        record = line.next;
        attr = line.attr;
        row += row_bytes;
    } while (++current_line != end);
}

void draw_page_stdout() {
    clear_text_area();
    show_status_line();
    stdout_row = 0;
    set_cursor(stdout_row, 0);
    uint16_t end = page_end(24);
    const uint8_t* record = locate_line(current_line + 1);
    do {
        RecordText line = read_record_length(record);
        record = line.text + line.length;
        if (line.length != 0) {
            write_to_stdout(tab_buffer, expand_tabs(line.text, line.length).length);
        }
        if (line.length <= longest_ended_line) write_to_stdout(crlf, sizeof crlf);
    } while (++current_line != end);
    set_cursor(hit_row, hit_offset);
}

void clear_text_area() {
    if (direct_video != 0) {
        if (skip_retrace_wait == 0) wait_vertical_retrace();
        fill_video_cells(settings_block.text_attr << 8, text_area_end);
    } else {
        bios_clear_window(screen_attr, 23, 79);
    }
}

DrawnLine draw_line_direct(const uint8_t* record, uint16_t cell, uint8_t attr) {
    const uint8_t* text = record + 1;
    const uint8_t* end = text + *record;
    while (text != end) {
        uint8_t byte = *text++;
        // TAB first, then the markers in their order: a marker byte of 09h never
        // acts, and of two equal marker bytes the first does.
        const SettingsBlock& s = settings_block;
        if (byte == tab) {
            for (uint8_t blank = 0; blank < tab_width; ++blank) {
                far_write16(video_segment, cell, attr << 8 | ' ');
                cell += 2;
            }
        } else if (byte == s.mark1_char) {
            attr = toggle_mark(attr, s.mark1_attr);
        } else if (byte == s.mark2_char) {
            attr = toggle_mark(attr, s.mark2_attr);
        } else if (byte == s.mark3_char) {
            attr = toggle_mark(attr, s.mark3_attr);
        } else {
            if (skip_retrace_wait == 0) wait_vertical_retrace();
            far_write16(video_segment, cell, attr << 8 | byte);
            cell += 2;
        }
    }
    return {end, attr};
}
