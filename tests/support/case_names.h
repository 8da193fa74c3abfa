// Names for the rows of a parameterised test, made from what a row prints
// as, so that a failing row reads by itself ("pgdn*3" gives pgdn_x3).
#pragma once

#include "dayview/hex.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace dayview_test {

// Letters and digits stay; a '*' becomes x; a byte outside 20h..7Eh its hex
// behind an x; anything else parts the words with one '_'.
inline std::string case_name(std::string_view text) {
    std::string name;
    bool parted = false;
    const auto add = [&](const std::string& part) {
        if (parted && !name.empty()) name += '_';
        parted = false;
        name += part;
    };
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte)) {
            add(std::string(1, c));
        } else if (c == '*') {
            parted = true;
            add("x");
        } else if (byte < 0x20 || byte > 0x7E) {
            parted = true;
            add("x" + dayview::hex(byte, 2));
            parted = true;
        } else {
            parted = true;
        }
    }
    return name;
}

struct NameByText {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        std::ostringstream out;
        out << info.param;
        return case_name(out.str());
    }
};

}  // namespace dayview_test
