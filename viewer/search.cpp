#include "search.h"

void start_single_byte_search(uint8_t) {}
SearchResult find_next() { return {0, true}; }
void fold_find_text(InputField*) {}
void highlight_search_hit() {}
uint16_t hit_row_offset() { return 0; }
void hit_screen_column() {}
