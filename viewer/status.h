// The status line on row 24 and the page prompt laid over it.
#pragma once
#include <stdint.h>

extern const uint8_t normal_status_text[79];
extern const uint8_t pause_status_text[79];
extern const uint8_t page_prompt_text[12];  // 11 characters and their count

void paint_status_row(const uint8_t* text);
void show_status_line();
void show_status_line_at_start();
void show_page_prompt();
