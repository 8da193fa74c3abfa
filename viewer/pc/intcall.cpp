/*
 * Loads a register block, raises the interrupt over it and returns what it left.
 */
#include "pc/intcall.h"

void intcall_with(biosregs& regs, uint32_t vector_ax, uint16_t bx, uint32_t cx_dx) {
  // This must come first, because it clears the block and would wipe registers already loaded.
  initregs(&regs);
  regs.ax = static_cast<uint16_t>(vector_ax);
  regs.bx = bx;
  regs.cx = static_cast<uint16_t>(cx_dx);
  regs.dx = static_cast<uint16_t>(cx_dx >> 16);
  intcall(static_cast<uint8_t>(vector_ax >> 16), &regs, &regs);
}

Registers intcall_with(uint32_t vector_ax, uint16_t bx, uint32_t cx_dx) {
  biosregs regs;
  intcall_with(regs, vector_ax, bx, cx_dx);
  return {regs.ax, regs.bx, regs.cx, regs.dx};
}
