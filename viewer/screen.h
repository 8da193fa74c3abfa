// The video adapter choice, the screen primitives every other file uses, and
// the two exits that end the program.
#pragma once
#include <stdint.h>

// A text row in video memory: 80 cells of character and attribute.
constexpr uint16_t row_bytes = 160;

struct EgaProbe {
    bool present;
    uint8_t display_type;
};

void select_video_segment();
EgaProbe probe_ega_vga();
void reset_video_memory();
void clear_screen();
void set_cursor(uint8_t row, uint8_t column);
void hide_cursor();
void restore_cursor_shape();
void wait_vertical_retrace();
void write_to_stdout(const uint8_t* bytes, uint16_t count);
// Blanks the whole video buffer in light grey on black, then goes on into
// restore_cursor_and_exit.
[[noreturn]] void reset_screen_and_exit();
// Restores the cursor shape found at start-up and ends with return code 0.
[[noreturn]] void restore_cursor_and_exit();
// Stores `cell` (character in the low byte, attribute in the high byte) in
// every cell of video_segment from offset 0 up to the byte offset `end`.
void fill_video_cells(uint16_t cell, uint16_t end);
