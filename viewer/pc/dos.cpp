/*
 * Each wrapper puts the service number in AH and any small argument in AL, then raises int 21h.
 * Calls whose failure matters go through dos_call.
 */
#include "pc/dos.h"

#include "pc/intcall.h"

namespace {

constexpr uint32_t dos(uint16_t ax) { return vector_ax(0x21, ax); }

// With carry set, the value is a DOS error code and not a handle or byte count, so test the failed
// flag first.
DosResult dos_call(uint16_t ax, uint16_t bx, uint32_t cx_dx) {
    CarryAnswer answer = intcall_with_carry(dos(ax), bx, cx_dx);
    return {answer.ax, answer.carry};
}

// Only the offset is kept and DS supplies the segment, so the bytes must lie in the program's own
// segment.
uint16_t address(const void* bytes) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bytes)); }

}  // namespace

void dos_char_out(uint8_t character) { intcall_with(dos(0x0200), 0, cx_dx(0, character)); }

uint8_t dos_read_byte() { return static_cast<uint8_t>(intcall_ax(dos(0x0700)).ax); }

uint8_t dos_read_byte_checked() { return static_cast<uint8_t>(intcall_ax(dos(0x0800)).ax); }

uint8_t dos_input_status() { return static_cast<uint8_t>(intcall_ax(dos(0x0B00)).ax); }

FarAddress dos_get_vector(uint8_t vector) {
    CarryAnswer answer = intcall_with_carry(dos(0x3500 | vector), 0, 0);
    return {answer.bx, answer.es};
}

DosResult dos_create(const char* name) { return dos_call(0x3C00, 0, cx_dx(0, address(name))); }

DosResult dos_close(uint16_t handle) { return dos_call(0x3E00, handle, 0); }

DosResult dos_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
    return dos_call(0x4000, handle, cx_dx(count, address(bytes)));
}

void dos_terminate(uint8_t return_code) {
    intcall_ax(dos(0x4C00 | return_code));
    // Service 4Ch does not come back, and [[noreturn]] needs the compiler to know it.
    __builtin_unreachable();
}
