#include "search.h"

#include "document.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "screen.h"
#include "top_line.h"

namespace {

constexpr uint8_t bell = 0x07;
constexpr uint8_t bright = 0x08;
constexpr uint8_t monochrome_highlight = 0xF0;

uint8_t fold(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') ? byte | 0x20 : byte; }

// The find text is folded when it is typed, and the bytes of F2 and F3 fold
// to themselves, so only the document's side needs folding here.
bool matches_at(const uint8_t* text, const uint8_t* end) {
    uint8_t count = find_field.count;
    if (count == 0 || count > end - text) return false;  // no match spans lines
    for (uint8_t i = 0; i < count; ++i) {
        if (fold(text[i]) != find_field.buffer[i]) return false;
    }
    return true;
}

// The hit's page is the aligned page that holds it, whatever page the
// search started from.
SearchResult show_hit(uint16_t line, uint8_t offset) {
    hit_offset = offset;
    search_line = line;
    uint16_t top = page_number_to_top_line(line / page_lines + 1);
    hit_row = static_cast<uint8_t>(line - top);
    set_cursor(hit_row, hit_offset);
    hit_shown = 1;
    return {top, false};
}

}  // namespace

void forget_search_hit() {
    hit_row = 0;
    hit_offset = 0;
    search_origin = 0;
    hit_shown = 0;
}

void start_single_byte_search(uint8_t byte) {
    single_byte_search = 1;
    find_field.count = 1;
    find_field.buffer[0] = byte;
    // After a hit the search goes on from the line behind the hit line.
    uint16_t start = page_top + hit_row + 1;
    if (!(start < settings_block.line_count)) start = 0;
    search_origin = start;
    page_top = start;
}

SearchResult find_next() {
    for (;;) {
        uint16_t line = search_line + 1;
        // The first line of a pass is examined even at the limit, but never a
        // line behind the document.
        if (line < settings_block.line_count) {
            const uint8_t* record = locate_line(line + 1);
            do {
                RecordText text = read_record_length(record);
                record = text.text + text.length;  // the next record's length byte
                for (const uint8_t* at = text.text; at < record; ++at) {
                    if (matches_at(at, record)) return show_hit(line, static_cast<uint8_t>(at - text.text));
                }
                ++line;
            } while (line < search_limit);
        }
        if (search_may_wrap == 0) break;
        // Wrap once: from line 1 up to the line where the search started.
        search_line = 0;
        search_may_wrap = 0;
        search_limit = search_origin;
    }
    dos_char_out(bell);
    forget_search_hit();
    uint16_t line = page_top;
    if (single_byte_search == 1) {
        single_byte_search = 0;
        --line;  // from line 0 this gives FFFFh, which the key step makes 0
    }
    return {line, true};
}

void fold_find_text(InputField* field) {
    for (uint8_t i = 0; i < field->count; ++i) field->buffer[i] = fold(field->buffer[i]);
}

void highlight_search_hit() {
    hit_screen_column();
    if (hit_shown != 1) return;
    uint16_t attr_byte = hit_row_offset() + 2 * hit_column + 1;
    uint8_t attr = video_segment == colour_segment ? settings_block.status_attr | bright : monochrome_highlight;
    // Attribute bytes only, and no retrace wait whatever "/c" asked for.
    for (uint8_t i = 0; i < find_field.count; ++i, attr_byte += 2) far_write8(video_segment, attr_byte, attr);
}

uint16_t hit_row_offset() { return hit_row * row_bytes; }

// A TAB takes 8 cells on a direct page and a marker byte none.
void hit_screen_column() {
    hit_column = hit_offset;
    const uint8_t* text = locate_line(search_line + 1) + 1;
    for (uint8_t i = 0; i < hit_offset; ++i) {
        uint8_t byte = text[i];
        if (byte == tab) {
            hit_column += 7;
        } else if (byte == settings_block.mark3_char || byte == settings_block.mark1_char ||
                   byte == settings_block.mark2_char) {
            --hit_column;
        }
    }
}
