// Hexadecimal the way DOS people write it: upper case, fixed width.
#pragma once

#include <cstdint>
#include <string>

namespace dayview {

inline std::string hex(std::uint32_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    }
    return text;
}

}  // namespace dayview
