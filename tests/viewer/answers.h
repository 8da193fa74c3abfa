// Answers to the viewer's questions and keys for its help window: a key
// script (keys.h), or one of the words below for the mouse. Then the viewer
// runs to its next stop.
#pragma once

#include <string_view>

#include "keys.h"
#include "navigate_script.h"

namespace dayview_test {

inline void give(testbed::Machine& m, std::string_view answer) {
    if (answer == "right_button")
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
