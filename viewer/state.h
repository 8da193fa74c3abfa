// The state block: every static variable of the viewer, each with its value
// in the image. Nothing is allocated and nothing is reset as a whole.
#pragma once
#include <stdint.h>

// A prompt field. In memory: max_length, count, max_length bytes of buffer,
// then `lowest` (compared signed) and `highest` (compared unsigned).
struct InputField {
    uint8_t max_length;
    uint8_t count;
    uint8_t buffer[];
};

template <uint8_t Capacity>
struct InputFieldOf {
    uint8_t max_length;
    uint8_t count;
    uint8_t buffer[Capacity];
    int8_t lowest;
    uint8_t highest;

    InputField* field() { return reinterpret_cast<InputField*>(this); }
};

extern uint8_t skip_retrace_wait;
extern uint8_t direct_video;
extern uint16_t video_segment;
extern uint8_t pause_mode;
extern uint8_t mouse_present;
extern uint8_t redraw_due;
extern uint8_t repaint_after_command;
extern const uint8_t crlf[2];
extern uint16_t current_line;
extern uint16_t page_top;
extern uint16_t page_lines;
extern uint8_t screen_attr;
extern uint16_t digit_weight;
extern const uint8_t form_feeds[2];
extern uint16_t page_number;
extern InputFieldOf<3> page_field;
extern uint8_t stdout_row;
extern uint8_t status_column;
extern uint16_t search_line;
extern uint16_t search_limit;
extern uint16_t search_origin;
extern uint8_t search_may_wrap;
extern InputFieldOf<12> find_field;
extern uint8_t hit_offset;
extern uint8_t hit_row;
extern uint8_t hit_shown;
extern uint8_t single_byte_search;
extern uint8_t hit_column;
extern uint8_t saved_cursor_top;
extern uint8_t saved_cursor_bottom;
extern uint16_t clone_handle;

constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t monochrome_segment = 0xB000;
