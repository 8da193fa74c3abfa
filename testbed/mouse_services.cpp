// The mouse driver (int 33h): reset, button press data and the motion
// counters, on a 640x200 virtual screen; and what a missing driver does.
#include "machine_state.h"

namespace testbed {

namespace {
constexpr int16_t max_x = 639, max_y = 199;

int16_t saturate(int value) { return int16_t(std::clamp(value, -32768, 32767)); }
}  // namespace

bool Machine::State::mouse_pending() const {
    if (config.mouse != MouseDriver::installed) return false;
    return buttons[0].presses || buttons[1].presses || motion_x || motion_y;
}

void Machine::State::int33() {
    mouse_called_since_status = true;
    if (config.mouse == MouseDriver::bare_iret) return;  // the IRET returns, nothing changes
    if (config.mouse == MouseDriver::null_vector) {
        stop(Stop::crashed, "int 33h called through a null vector (no mouse driver)");
        return;
    }
    const uint16_t ax = reg(UC_X86_REG_AX);
    switch (ax) {
        case 0x0000:
            // The motion counters keep what was counted before the reset: only
            // reading them (0Bh) takes it, so a program must drop it itself.
            buttons = {};
            mouse_x = (max_x + 1) / 2;
            mouse_y = (max_y + 1) / 2;
            set(UC_X86_REG_AX, 0xFFFF);
            set(UC_X86_REG_BX, 2);
            break;
        case 0x0005: {
            const uint16_t which = reg(UC_X86_REG_BX);
            set(UC_X86_REG_AX, uint16_t((buttons[0].down ? 1 : 0) | (buttons[1].down ? 2 : 0)));
            if (which > 1) {
                set(UC_X86_REG_BX, 0);
                break;
            }
            ButtonState& button = buttons[which];
            set(UC_X86_REG_BX, button.presses);
            set(UC_X86_REG_CX, uint16_t(button.press_x));
            set(UC_X86_REG_DX, uint16_t(button.press_y));
            button.presses = 0;
            break;
        }
        case 0x000B:
            set(UC_X86_REG_CX, uint16_t(motion_x));
            set(UC_X86_REG_DX, uint16_t(motion_y));
            motion_x = motion_y = 0;
            break;
        default: {
            char name[40];
            std::snprintf(name, sizeof name, "int 33h AX=%04Xh not served", ax);
            stop(Stop::unserved, name);
        }
    }
}

void Machine::press(Button which) {
    auto& button = state_->buttons[unsigned(which)];
    if (button.down) return;
    button.down = true;
    ++button.presses;
    button.press_x = state_->mouse_x;
    button.press_y = state_->mouse_y;
}

void Machine::release(Button which) { state_->buttons[unsigned(which)].down = false; }

void Machine::move(int16_t dx, int16_t dy) {
    auto& s = *state_;
    s.motion_x = saturate(s.motion_x + dx);
    s.motion_y = saturate(s.motion_y + dy);
    s.mouse_x = int16_t(std::clamp(s.mouse_x + dx, 0, int(max_x)));
    s.mouse_y = int16_t(std::clamp(s.mouse_y + dy, 0, int(max_y)));
}

}  // namespace testbed
