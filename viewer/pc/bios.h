// The video BIOS (int 10h) and the equipment list (int 11h), one small
// function per service the viewer uses. Every cursor service names display
// page 0.
#pragma once
#include <stdint.h>

// In the order of CL, CH, DL, DH, as the BIOS hands them back.
struct CursorState {
    uint8_t shape_bottom;
    uint8_t shape_top;
    uint8_t column;
    uint8_t row;
};

void bios_set_cursor_shape(uint8_t top, uint8_t bottom);  // 01h
void bios_set_cursor(uint8_t row, uint8_t column);        // 02h
CursorState bios_read_cursor();                           // 03h
// 06h with 0 lines: blanks the window from row 0, column 0 to the given
// corner with 20h in `attr`.
void bios_clear_window(uint8_t attr, uint8_t last_row, uint8_t last_column);
void bios_write_char_attr(uint8_t character, uint8_t attr);  // 09h, once
void bios_write_char(uint8_t character);                     // 0Ah, once
void bios_set_border(uint8_t colour);                        // 0Bh/00h
// 12h/10h: BX in, BX out (BH display type, BL memory size). A BIOS without
// EGA support hands BX back as it was given.
uint16_t bios_ega_information(uint16_t bx);
uint16_t bios_equipment();  // int 11h
