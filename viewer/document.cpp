/*
 * Walks the length-prefixed line records from document_start and expands a record's text into the
 * one shared tab_buffer, where each call overwrites the previous line.
 */
#include "document.h"

const uint8_t* locate_line(uint16_t record_number) {
    const uint8_t* place = document_start;
    for (uint16_t step = 1; step < record_number; ++step) {
        // A 5-byte record steps 6. The sum is cut to 8 bits, so lengths must stay below 255.
        place += static_cast<uint8_t>(*place + 1);
    }
    return place;
}

RecordText read_record_length(const uint8_t* place) { return {place + 1, *place}; }

ExpandedLine expand_tabs(const uint8_t* text, uint16_t length) {
    uint8_t* out = tab_buffer;
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t byte = text[i];
        if (byte == tab) {
            for (uint8_t blank = 0; blank < 8; ++blank) *out++ = ' ';
        } else {
            *out++ = byte;
        }
    }
    return {text + length, static_cast<uint16_t>(out - tab_buffer)};
}
