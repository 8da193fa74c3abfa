#include "pc/mouse.h"

#include "pc/intcall.h"

namespace {

void mouse_call(uint16_t function, biosregs& regs) {
  regs.ax = function;
  intcall(0x33, &regs, &regs);
}

}  // namespace

uint16_t mouse_reset() {
  biosregs regs;
  initregs(&regs);
  mouse_call(0x0000, regs);
  return regs.ax;
}

ButtonPresses mouse_button_presses(uint16_t button) {
  biosregs regs;
  initregs(&regs);
  regs.bx = button;
  mouse_call(0x0005, regs);
  return {regs.ax, static_cast<int16_t>(regs.bx)};
}

MouseMotion mouse_motion() {
  biosregs regs;
  initregs(&regs);
  mouse_call(0x000B, regs);
  return {static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx)};
}
