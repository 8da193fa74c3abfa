// A fixed text stored as its bytes alone. C++ gives a string literal a NUL
// that a sized byte array has no room for; this keeps the literal readable
// and the image free of terminators the program never writes. The length
// is written out at each text, and a literal of any other length is refused.
#pragma once
#include <stdint.h>

template <uint16_t Length>
struct FixedText {
    uint8_t bytes[Length];

    template <uint16_t Size>
    requires(Size == Length + 1) consteval FixedText(const char (&text)[Size]) : bytes{} {
        for (uint16_t i = 0; i < Length; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
    }
};
