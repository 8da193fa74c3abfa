// The seam between the viewer and the machine: one call that raises a
// software interrupt over a register block, in the manner of a real-mode
// boot loader (intcall in intcall.S). Everything the viewer asks of the BIOS,
// DOS or the mouse driver goes through the entry points below; the named
// wrappers live in bios.h, dos.h and mouse.h.
#pragma once
#include <stdint.h>

// The vector and AX as one value, the vector in the top half: the wrappers
// name both as one constant.
constexpr uint32_t vector_ax(uint8_t vector, uint16_t ax) { return static_cast<uint32_t>(vector) << 16 | ax; }

// AX, BX, CX and DX as the interrupt left them.
struct Registers {
    uint16_t ax, bx, cx, dx;
};

// CX and DX as one value, CX in the top half, so that every wrapper passes
// its registers in the three that calls use.
constexpr uint32_t cx_dx(uint16_t cx, uint16_t dx) { return static_cast<uint32_t>(cx) << 16 | dx; }

// intcall over a block with AX, BX, CX and DX as given and every other
// register 0 but DS and ES (the program's segment): the one register set-up
// for every wrapper. AX, BX, CX and DX are the answer.
extern "C" Registers intcall_with(uint32_t vector_ax, uint16_t bx, uint32_t cx_dx = 0);
// The same with BX, CX and DX 0.
extern "C" Registers intcall_ax(uint32_t vector_ax);

// AX and the carry flag, then ES:BX: the answer of a call that can fail or
// that hands back a far address.
struct CarryAnswer {
    uint16_t ax;
    bool carry;
    uint16_t bx;
    uint16_t es;
};

// The same set-up as intcall_with, for such a call.
extern "C" CarryAnswer intcall_with_carry(uint32_t vector_ax, uint16_t bx, uint32_t cx_dx);
