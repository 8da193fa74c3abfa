// The mouse driver (int 33h), one small function per service the viewer uses.
#pragma once
#include <stdint.h>

struct ButtonPresses {
    uint16_t state;   // bit 0: left button down, bit 1: right button down
    int16_t presses;  // since the last query for this button
};

struct MouseMotion {
    int16_t horizontal;
    int16_t vertical;  // towards the bottom of the screen is positive
};

constexpr uint16_t left_button = 0;
constexpr uint16_t right_button = 1;

uint16_t mouse_reset();                               // 0000h
ButtonPresses mouse_button_presses(uint16_t button);  // 0005h
MouseMotion mouse_motion();                           // 000Bh
