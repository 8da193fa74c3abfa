/*
 * Turns each video or equipment request into one software interrupt, with the service number in AH
 * and the other arguments packed into register halves. It keeps no state between calls, and none
 * of its functions reports a failure.
 */
#include "pc/bios.h"

#include "pc/intcall.h"

namespace {

constexpr uint32_t video(uint16_t ax) { return vector_ax(0x10, ax); }

// A byte register pair (CH:CL, DH:DL) from its halves.
uint16_t pair(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

}  // namespace

void bios_set_cursor_shape(uint8_t top, uint8_t bottom) { intcall_with(video(0x0100), 0, cx_dx(pair(top, bottom), 0)); }

void bios_set_cursor(uint8_t row, uint8_t column) { intcall_with(video(0x0200), 0, cx_dx(0, pair(row, column))); }

CursorState bios_read_cursor() {
    Registers regs = intcall_ax(video(0x0300));
    return {static_cast<uint8_t>(regs.cx),
            static_cast<uint8_t>(regs.cx >> 8),
            static_cast<uint8_t>(regs.dx),
            static_cast<uint8_t>(regs.dx >> 8)};
}

void bios_clear_window(uint8_t attr, uint8_t last_row, uint8_t last_column) {
    intcall_with(video(0x0600), static_cast<uint16_t>(attr << 8), cx_dx(0, pair(last_row, last_column)));
}

// The character is merged into AL, so 'A' gives AX 0941h. The attribute fills BL and leaves BH 0,
// the display page.
void bios_write_char_attr(uint8_t character, uint8_t attr) {
    intcall_with(video(0x0900 | character), attr, cx_dx(1, 0));
}

void bios_write_char(uint8_t character) { intcall_with(video(0x0A00 | character), 0, cx_dx(1, 0)); }

// Widening the colour to 16 bits leaves BH 0, which selects the border call.
void bios_set_border(uint8_t colour) { intcall_with(video(0x0B00), colour); }

uint16_t bios_ega_information(uint16_t bx) { return intcall_with(video(0x1200), bx).bx; }

uint16_t bios_equipment() { return intcall_ax(vector_ax(0x11, 0)).ax; }
