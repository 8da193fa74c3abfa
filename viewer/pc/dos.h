// DOS services (int 21h), one small function per service the viewer uses.
#pragma once
#include <stdint.h>

// AX as DOS left it, and whether DOS reported failure (carry set).
struct DosResult {
    uint16_t value;
    bool failed;
};

struct FarAddress {
    uint16_t offset;
    uint16_t segment;
};

constexpr uint16_t standard_output = 1;
constexpr uint16_t standard_printer = 4;

void dos_char_out(uint8_t character);                                        // 02h
uint8_t dos_read_byte();                                                     // 07h
uint8_t dos_read_byte_checked();                                             // 08h
uint8_t dos_input_status();                                                  // 0Bh
FarAddress dos_get_vector(uint8_t vector);                                   // 35h
DosResult dos_create(const char* name);                                      // 3Ch
DosResult dos_close(uint16_t handle);                                        // 3Eh
DosResult dos_write(uint16_t handle, const uint8_t* bytes, uint16_t count);  // 40h
[[noreturn]] void dos_terminate(uint8_t return_code);                        // 4Ch
