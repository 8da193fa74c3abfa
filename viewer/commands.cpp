#include "commands.h"

#include "document.h"
#include "help.h"
#include "input.h"
#include "output.h"
#include "screen.h"
#include "search.h"
#include "state.h"
#include "status.h"

constexpr FixedText<20> find_prompt_text(" Find:              ");

namespace {

constexpr uint8_t chapter_heading_byte = 0x00;  // every heading holds one
// F3 looks for FFh, which no document of the February set holds; the
// generator writes it for U+00A0, so another document may.
constexpr uint8_t f3_search_byte = 0xFF;

// A new search starts after the page's top line and ends at the last line;
// it may wrap once unless it already starts at the top of the document.
CommandResult set_up_search() {
    search_limit = settings_block.line_count;
    search_line = page_top;
    search_origin = page_top;
    if (page_top != 0) search_may_wrap = 1;
    return {0, true};
}

CommandResult find_prompt() {
    set_cursor(status_row, find_prompt_column);
    write_to_stdout(find_prompt_text.bytes, sizeof find_prompt_text);
    restore_cursor_shape();
    set_cursor(status_row, find_prompt_column + 6);  // right behind the colon
    // ESC ends the field as Enter does: whatever was typed is searched for.
    read_input_field(find_field.field());
    hide_cursor();
    show_status_line();
    if (find_field.count == 0) return {ordinary_key | ' ', false};
    fold_find_text(find_field.field());
    return set_up_search();
}

}  // namespace

CommandResult process_command_key(uint16_t key) {
    if (pause_mode != 0) return {key, false};
    // Ordinary and extended codes are looked up apart: 'A' is no F7 and the
    // Insert key (52h) no R.
    if (is_extended(key)) {
        switch (key_low(key)) {
            case scan_f1:
                return {show_help(), false};
            case scan_alt_f:
                return {clone_document_to_file(), false};
            case scan_alt_h:
                return {print_document(), false};
            case scan_f2:
                start_single_byte_search(chapter_heading_byte);
                return set_up_search();
            case scan_f3:
                start_single_byte_search(f3_search_byte);
                return set_up_search();
            case scan_f7:
                return find_prompt();
            case scan_f8:
                return {key, true};
        }
        return {key, false};
    }
    uint8_t character = key_low(key);
    if (character >= 'a' && character <= 'z') key &= 0xFFDF;
    switch (key_low(key)) {
        case 'R':
            return {key, true};
        case 'F':
            return find_prompt();
    }
    return {key, false};
}
