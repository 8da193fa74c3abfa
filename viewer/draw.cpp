#include "draw.h"

void draw_page_direct() {}
void draw_page_stdout() {}
void clear_text_area() {}
DrawnLine draw_line_direct(const uint8_t* record, uint16_t, uint8_t attr) { return {record, attr}; }
