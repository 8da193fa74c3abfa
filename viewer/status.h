// The status line on row 24 and the page prompt laid over it.
#pragma once
#include <stdint.h>

#include "fixed_text.h"

constexpr uint8_t status_row = 24;
// Where show_status_line parks the cursor, and the find prompt begins.
constexpr uint8_t find_prompt_column = 34;

extern const FixedText<79> normal_status_text;
extern const FixedText<79> pause_status_text;
// 11 characters and a byte behind them that holds their count.
extern const FixedText<12> page_prompt_text;

// Paints the first 79 bytes of `text` on row 24, columns 0-78.
void paint_status_row(const uint8_t* text);
void show_status_line();
void show_status_line_at_start();
void show_page_prompt();
