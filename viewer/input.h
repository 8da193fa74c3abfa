// Keyboard and mouse as one stream of key codes, and the prompt fields.
// A key code holds an ordinary key's character with high byte 07h, or an
// extended key's scan code (or a mouse action as the key it stands for) with
// high byte 0.
#pragma once
#include <stdint.h>

#include "state.h"

constexpr uint16_t ordinary_key = 0x0700;
constexpr uint8_t escape_code = 0x1B;
constexpr uint8_t scan_page_down = 0x51;
constexpr uint8_t scan_page_up = 0x49;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_down = 0x50;
constexpr uint8_t scan_home = 0x47;
constexpr uint8_t scan_end = 0x4F;
constexpr uint8_t scan_f1 = 0x3B;
constexpr uint8_t scan_f2 = 0x3C;
constexpr uint8_t scan_f3 = 0x3D;
constexpr uint8_t scan_f7 = 0x41;
constexpr uint8_t scan_f8 = 0x42;
constexpr uint8_t scan_alt_f = 0x21;
constexpr uint8_t scan_alt_h = 0x23;

inline uint8_t key_low(uint16_t key) { return static_cast<uint8_t>(key); }
inline bool is_extended(uint16_t key) { return (key >> 8) == 0; }

void detect_mouse();
uint16_t read_key();
// Reads the field with echo; true when ESC ended it.
bool read_input_field(InputField* field);
