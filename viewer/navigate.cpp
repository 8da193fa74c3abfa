#include "navigate.h"

#include "commands.h"
#include "document.h"
#include "input.h"
#include "screen.h"
#include "search.h"
#include "state.h"
#include "status.h"
#include "top_line.h"

// T is page_top, the first line on screen; W is current_line, which the
// draw leaves at T plus the lines drawn, so most targets count from W.
// Wanted lines are signed: a step above line 0 goes negative and clamps.

namespace {

constexpr uint8_t first_digit = '0';
constexpr int8_t past_last_digit = '9' + 1;

int16_t working_line() { return static_cast<int16_t>(current_line); }

// The answer to a key that neither moves nor jumps: right after a command
// overwrote the page, draw it again at T; otherwise draw nothing.
uint16_t leave_page(uint16_t key) {
    if (repaint_after_command == 1) {
        repaint_after_command = 0;
        return page_top;
    }
    redraw_due = 0;
    return is_extended(key) ? page_top : handle_plain_key(key);
}

uint16_t dispatch(uint16_t key) {
    // An extended key is its scan code alone, so no ordinary key matches.
    if (key == scan_page_down) return target_page_down();
    if (key == scan_page_up) return target_page_up();
    if (key == scan_up) return target_line_up();
    if (key == scan_down) return target_line_down();
    if (key == scan_home) return 0;
    if (key == scan_end) return clamp_top_line(static_cast<int16_t>(settings_block.line_count - page_height));
    return leave_page(key);
}

}  // namespace

bool process_key() {
    redraw_due = 1;
    CommandResult command = process_command_key(read_key());
    uint16_t line;
    if (command.search) {
        // Whether it missed or not, the page is drawn at the line it gives; the
        // hit stays remembered for the highlight.
        line = find_next().line;
    } else {
        forget_search_hit();
        if (key_low(command.key) == escape_code) return true;
        if (pause_mode == 1) {
            if (current_line >= settings_block.line_count) reset_screen_and_exit();
            line = target_page_down();
        } else {
            line = dispatch(command.key);
        }
    }
    if (line == 0xFFFF) line = 0;  // a miss on line 0 steps one line above it
    current_line = line;
    return false;
}

uint16_t target_page_down() { return clamp_top_line(working_line()); }

uint16_t target_page_up() {
    if (static_cast<int16_t>(working_line() - page_height) <= 0) return 0;
    return clamp_top_line(static_cast<int16_t>(working_line() - 2 * page_height));
}

uint16_t target_line_up() { return clamp_top_line(static_cast<int16_t>(page_top - 1)); }

uint16_t target_line_down() { return clamp_top_line(static_cast<int16_t>(working_line() - (page_height - 1))); }

uint16_t handle_plain_key(uint16_t key) {
    uint8_t character = key_low(key);
    bool jump = false;
    // Bytes 80h..FFh are negative as signed values, so they open the prompt
    // as digits do.
    if (character >= first_digit && static_cast<int8_t>(character) < past_last_digit) {
        restore_cursor_shape();
        show_page_prompt();
        jump = !read_input_field(page_field.field());
    }
    if (jump) {
        current_line = page_field_to_top_line();
        redraw_due = 1;
    } else {
        int16_t back = static_cast<int16_t>(working_line() - page_height);
        current_line = back < 0 ? 0 : back;
    }
    show_status_line();
    hide_cursor();
    return current_line;
}

uint16_t page_field_to_top_line() {
    page_number = 0;
    digit_weight = 1;
    uint8_t count = page_field.count;
    if (count == 0) return page_top;
    do {  // from the last digit typed back to the first
        --count;
        page_number += (page_field.buffer[count] & 0x0F) * digit_weight;
        digit_weight *= 10;
    } while (count != 0);
    return page_number_to_top_line(page_number);
}
