// The tests' one vocabulary of keys, built on testbed::scan: each key as the
// bytes standard input delivers (keys::f2), and the same names as the words
// of a key script ("pgdn*3 3 enter").
#pragma once

#include "testbed/machine.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace dayview_test {

// An extended key as standard input gives it: 00h, then the scan code.
inline std::string extended(uint8_t scan_code) { return {'\0', char(scan_code)}; }

namespace keys {
namespace scan = testbed::scan;
inline const std::string f1 = extended(scan::f1), f2 = extended(scan::f2), f3 = extended(scan::f3),
                         f4 = extended(scan::f4), f5 = extended(scan::f5), f6 = extended(scan::f6),
                         f7 = extended(scan::f7), f8 = extended(scan::f8), f9 = extended(scan::f9),
                         f10 = extended(scan::f10);
inline const std::string home = extended(scan::home), up = extended(scan::up), pgup = extended(scan::pgup),
                         left = extended(scan::left), right = extended(scan::right), end = extended(scan::end),
                         down = extended(scan::down), pgdn = extended(scan::pgdn), insert = extended(scan::insert),
                         del = extended(scan::del);
// Alt-M's scan code is the byte of '2'.
inline const std::string alt_f = extended(scan::alt_f), alt_h = extended(scan::alt_h), alt_m = extended(scan::alt_m),
                         alt_2 = extended(scan::alt_2), shift_f6 = extended(scan::shift_f6);
// Alt-]: an extended key whose low byte is ESC's character.
inline const std::string ext_esc = extended(scan::alt_right_bracket);
inline const std::string enter = "\r", esc = "\x1B", space = " ", bs = "\b", ctrl_c = "\x03";
}  // namespace keys

// Every key above by its name.
using KeyNames = std::map<std::string, std::string, std::less<>>;
inline const KeyNames& key_names() {
    static const KeyNames names = {{"f1", keys::f1},
                                   {"f2", keys::f2},
                                   {"f3", keys::f3},
                                   {"f4", keys::f4},
                                   {"f5", keys::f5},
                                   {"f6", keys::f6},
                                   {"f7", keys::f7},
                                   {"f8", keys::f8},
                                   {"f9", keys::f9},
                                   {"f10", keys::f10},
                                   {"home", keys::home},
                                   {"up", keys::up},
                                   {"pgup", keys::pgup},
                                   {"left", keys::left},
                                   {"right", keys::right},
                                   {"end", keys::end},
                                   {"down", keys::down},
                                   {"pgdn", keys::pgdn},
                                   {"insert", keys::insert},
                                   {"del", keys::del},
                                   {"alt_f", keys::alt_f},
                                   {"alt_h", keys::alt_h},
                                   {"alt_m", keys::alt_m},
                                   {"alt_2", keys::alt_2},
                                   {"shift_f6", keys::shift_f6},
                                   {"ext_esc", keys::ext_esc},
                                   {"enter", keys::enter},
                                   {"esc", keys::esc},
                                   {"space", keys::space},
                                   {"bs", keys::bs},
                                   {"ctrl_c", keys::ctrl_c}};
    return names;
}

// A script is words separated by blanks. A word is a key's name, or
// characters typed as they stand; "word*n" repeats it n times. The result is
// what standard input delivers.
inline std::string key_bytes(std::string_view script) {
    std::string bytes;
    while (!script.empty()) {
        const std::size_t blank = script.find(' ');
        std::string_view word = script.substr(0, blank);
        script = blank == std::string_view::npos ? std::string_view{} : script.substr(blank + 1);
        if (word.empty()) continue;
        unsigned times = 1;
        if (const std::size_t star = word.rfind('*'); star != std::string_view::npos && star > 0) {
            std::from_chars(word.data() + star + 1, word.data() + word.size(), times);
            word = word.substr(0, star);
        }
        const auto named = key_names().find(word);
        for (unsigned i = 0; i < times; ++i) bytes += named != key_names().end() ? named->second : std::string(word);
    }
    return bytes;
}

inline void queue_keys(testbed::Machine& machine, std::string_view script) { machine.type(key_bytes(script)); }

}  // namespace dayview_test
