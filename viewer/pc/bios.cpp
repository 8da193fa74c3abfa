#include "pc/bios.h"

#include "pc/intcall.h"

namespace {

constexpr uint8_t video = 0x10;

void video_call(uint8_t ah, biosregs& regs) {
  regs.ah = ah;
  intcall(video, &regs, &regs);
}

}  // namespace

void bios_set_cursor_shape(uint8_t top, uint8_t bottom) {
  biosregs regs;
  initregs(&regs);
  regs.ch = top;
  regs.cl = bottom;
  video_call(0x01, regs);
}

void bios_set_cursor(uint8_t row, uint8_t column) {
  biosregs regs;
  initregs(&regs);
  regs.dh = row;
  regs.dl = column;
  video_call(0x02, regs);
}

CursorState bios_read_cursor() {
  biosregs regs;
  initregs(&regs);
  video_call(0x03, regs);
  return {regs.ch, regs.cl, regs.dh, regs.dl};
}

void bios_clear_window(uint8_t attr, uint8_t last_row, uint8_t last_column) {
  biosregs regs;
  initregs(&regs);
  regs.bh = attr;
  regs.dh = last_row;
  regs.dl = last_column;
  video_call(0x06, regs);
}

void bios_write_char_attr(uint8_t character, uint8_t attr) {
  biosregs regs;
  initregs(&regs);
  regs.al = character;
  regs.bl = attr;
  regs.cx = 1;
  video_call(0x09, regs);
}

void bios_write_char(uint8_t character) {
  biosregs regs;
  initregs(&regs);
  regs.al = character;
  regs.cx = 1;
  video_call(0x0A, regs);
}

void bios_set_border(uint8_t colour) {
  biosregs regs;
  initregs(&regs);
  regs.bl = colour;
  video_call(0x0B, regs);
}

uint16_t bios_ega_information(uint16_t bx) {
  biosregs regs;
  initregs(&regs);
  regs.bx = bx;
  video_call(0x12, regs);
  return regs.bx;
}

uint16_t bios_equipment() {
  biosregs regs;
  initregs(&regs);
  intcall(0x11, &regs, &regs);
  return regs.ax;
}
