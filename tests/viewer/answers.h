// Answers to the viewer's questions and keys for its help window: a key
// script as queue_keys reads it, or one of the words below for the two
// extended keys that answer yes and for the mouse. Then the viewer runs to
// its next stop.
#pragma once

#include <string_view>

#include "navigate_script.h"

namespace dayview_test {

inline void give(testbed::Machine& m, std::string_view answer) {
    if (answer == "shift_f6")
        m.extended_key(testbed::scan::shift_f6);
    else if (answer == "alt_2")
        m.extended_key(testbed::scan::alt_2);
    else if (answer == "right_button")
        m.press(testbed::Button::right);
    else if (answer == "left_held")  // seen while the button is still down: Up
        m.press(testbed::Button::left);
    else if (answer == "left_click") {  // pressed and released: PgDn
        m.press(testbed::Button::left);
        m.release(testbed::Button::left);
    } else if (answer == "motion_down")
        m.move(0, 11);
    else if (answer == "motion_up")
        m.move(0, -11);
    else
        queue_keys(m, answer);
    m.run();
}

}  // namespace dayview_test
