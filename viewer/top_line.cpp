#include "top_line.h"

#include "document.h"
#include "state.h"

uint16_t clamp_top_line(int16_t line) {
    if (line >= static_cast<int16_t>(settings_block.line_count)) return page_top;
    if (line < 0) return 0;
    return line;
}

uint16_t page_number_to_top_line(uint16_t page) {
    // An 8-bit page index, so page 0 is page 256 and 257 is page 1 again.
    uint8_t index = static_cast<uint8_t>(page - 1);
    return clamp_top_line(static_cast<int16_t>(index * page_height));
}
