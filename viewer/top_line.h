// Page arithmetic shared by navigation and search: where a page begins.
#pragma once
#include <stdint.h>

constexpr int16_t page_height = 24;

// A wanted top line (signed) kept inside the document: at or past the end
// the page stays where it is, above the first line it becomes line 0.
uint16_t clamp_top_line(int16_t line);
// The first line of page 1..256 (page 0 counts as 256), clamped.
uint16_t page_number_to_top_line(uint16_t page);
