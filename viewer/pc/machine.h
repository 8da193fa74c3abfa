// Port and far-memory access: the rest of the seam besides intcall.
// Far memory goes through FS or GS only: compiled code assumes DS = ES = SS.
// Offsets sit in BX or DI, the registers that 16-bit addressing takes.
#pragma once
#include <stdint.h>

inline uint8_t port_in(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "d"(port));
    return value;
}

inline void port_out(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "d"(port)); }

inline uint8_t far_read8(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(segment), "b"(offset) : "memory");
    return value;
}

inline void far_write8(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("movw %0, %%gs\n\tmovb %2, %%gs:(%1)" : : "r"(segment), "D"(offset), "q"(value) : "memory");
}

inline void far_write16(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %0, %%gs\n\tmovw %2, %%gs:(%1)" : : "r"(segment), "D"(offset), "r"(value) : "memory");
}
