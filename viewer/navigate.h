// The key step: one key or mouse event turned into the next top line or quit.
#pragma once
#include <stdint.h>

// True when the program is to quit.
bool process_key();
void forget_search_hit();
int16_t target_page_down();
int16_t target_page_up();
int16_t target_line_up();
int16_t target_line_down();
uint16_t clamp_top_line(int16_t line);
uint16_t handle_plain_key(uint16_t key);
uint16_t page_field_to_top_line();
uint16_t page_number_to_top_line(uint16_t page);
