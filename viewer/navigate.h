// The key step: one key or mouse event turned into the next top line or quit.
#pragma once
#include <stdint.h>

// True when the program is to quit.
bool process_key();
void forget_search_hit();
uint16_t target_page_down();
uint16_t target_page_up();
uint16_t target_line_up();
uint16_t target_line_down();
// A wanted top line (signed) kept inside the document: at or past the end
// the page stays where it is, above the first line it becomes line 0.
uint16_t clamp_top_line(int16_t line);
// An ordinary key that no command took: the page jump, or no change.
uint16_t handle_plain_key(uint16_t key);
uint16_t page_field_to_top_line();
// The first line of page 1..256 (page 0 counts as 256), clamped.
uint16_t page_number_to_top_line(uint16_t page);
