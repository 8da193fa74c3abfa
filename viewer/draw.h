// Page drawing: the direct page into video memory and the standard-output
// page, and the clear of the text area that both use.
#pragma once
#include <stdint.h>

// The record behind a drawn line and the running attribute after it.
struct DrawnLine {
    const uint8_t* next;
    uint8_t attr;
};

void draw_page_direct();
void draw_page_stdout();
void clear_text_area();
DrawnLine draw_line_direct(const uint8_t* record, uint16_t cell, uint8_t attr);
