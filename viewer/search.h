// Search through the document and the highlight of the hit.
#pragma once
#include <stdint.h>

#include "state.h"

// The line at which the page is to be drawn, and whether the search missed;
// the key step draws at the line either way.
struct SearchResult {
    uint16_t line;
    bool missed;
};

// Forgets the last hit, so nothing is highlighted, and the line the search
// started from.
void forget_search_hit();
void start_single_byte_search(uint8_t byte);
SearchResult find_next();
void fold_find_text(InputField* field);
void highlight_search_hit();
uint16_t hit_row_offset();
void hit_screen_column();
