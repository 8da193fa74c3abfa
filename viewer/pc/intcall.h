// The seam between the viewer and the machine: one call that raises a
// software interrupt over a register block, in the manner of a real-mode
// boot loader. Everything the viewer asks of the BIOS, DOS or the mouse
// driver goes through intcall; the named wrappers live in bios.h, dos.h and
// mouse.h.
#pragma once
#include <stdint.h>

struct biosregs {
  union {
    struct {
      uint32_t edi, esi, ebp, _esp, ebx, edx, ecx, eax;
      uint32_t _fsgs, _dses, eflags;
    };
    struct {
      uint16_t di, hdi, si, hsi, bp, hbp, _sp, _hsp;
      uint16_t bx, hbx, dx, hdx, cx, hcx, ax, hax;
      uint16_t gs, fs, es, ds, flags, hflags;
    };
    struct {
      uint8_t dil, dih, edi2, edi3, sil, sih, esi2, esi3;
      uint8_t bpl, bph, ebp2, ebp3, _spl, _sph, _esp2, _esp3;
      uint8_t bl, bh, ebx2, ebx3, dl, dh, edx2, edx3;
      uint8_t cl, ch, ecx2, ecx3, al, ah, eax2, eax3;
    };
  };
};

constexpr uint16_t carry_flag = 0x0001;

// All registers 0 except DS and ES, which hold the program's segment.
void initregs(biosregs* regs);

extern "C" void intcall(uint8_t vector, const biosregs* in, biosregs* out);
