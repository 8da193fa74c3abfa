// A stand-in viewer image for generator tests: the entry jump, a settings
// block with the default settings and recognisable bytes in the fields the
// generator must keep, then `code_size` bytes of code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dayview/generator.hpp"

namespace dayview::test {

inline std::vector<std::uint8_t> fake_viewer(std::size_t code_size = 100) {
    std::vector<std::uint8_t> image = {0xE9,
                                       0x34,
                                       0x12,  // jump
                                       0x00,
                                       0x00,
                                       0x1F,
                                       0x4E,
                                       0x20,
                                       0xE0,
                                       0x50,
                                       0xE1,
                                       0x07,
                                       0xE2,
                                       0x44,
                                       0x56};                         // kept: 0Dh-0Eh
    for (std::uint8_t i = 0; i < 16; ++i) image.push_back(0xA0 + i);  // kept: 0Fh-1Eh
    const std::string_view name = "FEB01.TXT";
    image.insert(image.end(), name.begin(), name.end());
    image.push_back(0x00);
    image.push_back(0x5A);  // kept: 29h, not 00h here so a rewrite shows
    for (std::size_t i = 0; i < code_size; ++i) image.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    return image;
}

inline std::uint16_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

// Passes when `text` holds every part, and says which one it lacks.
inline testing::AssertionResult mentions(const std::string& text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (text.find(part) == std::string::npos) {
            return testing::AssertionFailure() << "\"" << text << "\" does not mention \"" << part << "\"";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace dayview::test
