// The key step: one key or mouse event turned into the next top line or quit.
#pragma once
#include <stdint.h>

// True when the program is to quit.
bool process_key();
uint16_t target_page_down();
uint16_t target_page_up();
uint16_t target_line_up();
uint16_t target_line_down();
// An ordinary key that no command took: the page jump, or no change.
uint16_t handle_plain_key(uint16_t key);
uint16_t page_field_to_top_line();
