/*
 * Raises int 33h and reads its counts as signed 16-bit values.
 */
#include "pc/mouse.h"

#include "pc/intcall.h"

namespace {

constexpr uint32_t mouse(uint16_t ax) { return vector_ax(0x33, ax); }

}  // namespace

uint16_t mouse_reset() { return intcall_ax(mouse(0x0000)).ax; }

ButtonPresses mouse_button_presses(uint16_t button) {
    Registers regs = intcall_with(mouse(0x0005), button);
    return {regs.ax, static_cast<int16_t>(regs.bx)};
}

MouseMotion mouse_motion() {
    // The driver zeroes its motion counters on this read, so movement is counted from the previous
    // call.
    Registers regs = intcall_ax(mouse(0x000B));
    return {static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx)};
}
