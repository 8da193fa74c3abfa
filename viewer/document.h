// The document image: the settings block behind the entry jump, the line
// records behind the program, and the line buffer in the command-tail area.
#pragma once
#include <stdint.h>

// Stands for 8 blanks wherever it stands in a line.
constexpr uint8_t tab = 0x09;

struct [[gnu::packed]] SettingsBlock {
    uint16_t line_count;
    uint8_t text_attr;
    uint8_t status_attr;
    uint8_t mark1_attr;
    uint8_t mark1_char;
    uint8_t mark2_attr;
    uint8_t mark2_char;
    uint8_t mark3_attr;
    uint8_t mark3_char;
    uint8_t reserved_0d[2];
    uint8_t reserved_0f[16];
    char doc_file_name[10];
    uint8_t reserved_29;
};
static_assert(sizeof(SettingsBlock) == 39);

// Written by the generator at image offset 3, read-only here.
extern "C" const SettingsBlock settings_block;
// Record 1: the first byte behind the program's own code and data.
extern "C" const uint8_t document_start[];
// 128 bytes at offset 80h of the program segment prefix.
extern "C" uint8_t tab_buffer[128];

// A record's text: its first byte and its length.
struct RecordText {
    const uint8_t* text;
    uint16_t length;
};

// A line expanded into tab_buffer: its length, and the place behind the
// record's text, which is the next record's length byte.
struct ExpandedLine {
    const uint8_t* next;
    uint16_t length;
};

// The length byte of record n (1-based), walked from record 1.
const uint8_t* locate_line(uint16_t record_number);
RecordText read_record_length(const uint8_t* place);
// Copies `length` bytes into tab_buffer, every TAB as 8 blanks.
ExpandedLine expand_tabs(const uint8_t* text, uint16_t length);
