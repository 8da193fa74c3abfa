/*
 * Paints the bottom row cell by cell through the BIOS, and lays the page prompt over it through
 * standard output.
 */
#include "status.h"

#include "document.h"
#include "pc/bios.h"
#include "screen.h"
#include "state.h"

constexpr FixedText<79> normal_status_text(
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
    "\x18\x19  PgDn   ");
constexpr FixedText<79> pause_status_text(
    " Press Any Key to Continue                                         "
    "ESC to Quit ");
constexpr FixedText<12> page_prompt_text(" Page:     \x0B");

namespace {

// Column 79 is never painted.
constexpr uint8_t status_width = 79;
constexpr uint8_t page_prompt_column = 44;
// Seven columns past the prompt's start: a blank, the five characters of "Page:" and another
// blank, so 44 + 7 = 51.
constexpr uint8_t page_field_column = 51;

}  // namespace

void paint_status_row(const uint8_t* text) {
    // A move before every character: the BIOS write leaves the cursor where it is.
    status_column = 0;
    do {
        set_cursor(status_row, status_column);
        bios_write_char_attr(text[status_column], settings_block.status_attr);
    } while (++status_column != status_width);
}

void show_status_line_at_start() {
    // Only the value 1 selects the pause text.
    paint_status_row(pause_mode == 1 ? pause_status_text.bytes : normal_status_text.bytes);
}

void show_status_line() {
    show_status_line_at_start();
    // Painting leaves the cursor on column 78, so it has to be moved afterwards.
    set_cursor(status_row, find_prompt_column);
}

void show_page_prompt() {
    set_cursor(status_row, page_prompt_column);
    // The last of the 12 bytes holds 0Bh, so 11 characters are written and the count byte stays
    // off the screen.
    write_to_stdout(page_prompt_text.bytes, page_prompt_text.bytes[sizeof page_prompt_text - 1]);
    set_cursor(status_row, page_field_column);
}
