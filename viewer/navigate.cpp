#include "navigate.h"

#include "input.h"
#include "state.h"

// Stand-in until the key step lands: quits on ESC, leaves the page otherwise.
bool process_key() {
  redraw_due = 0;
  return key_low(read_key()) == escape_code;
}
void forget_search_hit() {}
int16_t target_page_down() { return 0; }
int16_t target_page_up() { return 0; }
int16_t target_line_up() { return 0; }
int16_t target_line_down() { return 0; }
uint16_t clamp_top_line(int16_t) { return 0; }
uint16_t handle_plain_key(uint16_t) { return 0; }
uint16_t page_field_to_top_line() { return 0; }
uint16_t page_number_to_top_line(uint16_t) { return 0; }
