#include "pc/dos.h"

#include "pc/intcall.h"

namespace {

constexpr uint8_t dos = 0x21;

DosResult dos_call(uint8_t ah, biosregs& regs) {
  regs.ah = ah;
  intcall(dos, &regs, &regs);
  return {regs.ax, (regs.flags & carry_flag) != 0};
}

uint8_t dos_call_al(uint8_t ah) {
  biosregs regs;
  initregs(&regs);
  return static_cast<uint8_t>(dos_call(ah, regs).value);
}

}  // namespace

void dos_char_out(uint8_t character) {
  biosregs regs;
  initregs(&regs);
  regs.dl = character;
  dos_call(0x02, regs);
}

uint8_t dos_read_byte() { return dos_call_al(0x07); }

uint8_t dos_read_byte_checked() { return dos_call_al(0x08); }

uint8_t dos_input_status() { return dos_call_al(0x0B); }

FarAddress dos_get_vector(uint8_t vector) {
  biosregs regs;
  initregs(&regs);
  regs.al = vector;
  dos_call(0x35, regs);
  return {regs.bx, regs.es};
}

DosResult dos_create(const char* name) {
  biosregs regs;
  initregs(&regs);
  regs.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
  return dos_call(0x3C, regs);
}

DosResult dos_close(uint16_t handle) {
  biosregs regs;
  initregs(&regs);
  regs.bx = handle;
  return dos_call(0x3E, regs);
}

DosResult dos_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  biosregs regs;
  initregs(&regs);
  regs.bx = handle;
  regs.cx = count;
  regs.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bytes));
  return dos_call(0x40, regs);
}

void dos_terminate(uint8_t return_code) {
  biosregs regs;
  initregs(&regs);
  regs.al = return_code;
  dos_call(0x4C, regs);
  __builtin_unreachable();
}
