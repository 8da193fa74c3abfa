#include "status.h"

const uint8_t normal_status_text[79] = {};
const uint8_t pause_status_text[79] = {};
const uint8_t page_prompt_text[12] = {};

void paint_status_row(const uint8_t*) {}
void show_status_line() {}
void show_status_line_at_start() {}
void show_page_prompt() {}
