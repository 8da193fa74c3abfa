// Printing and cloning: the whole document, tabs expanded, to a DOS handle.
#pragma once
#include <stdint.h>

#include "fixed_text.h"
#include "input.h"

// The question of the print command, shared with the hard copy of "/h".
extern const FixedText<22> printer_question;

// Y or y in the low byte answers a yes/no question, whatever the high byte.
inline bool answers_yes(uint16_t key) { return (key_low(key) | 0x20) == 'y'; }

// Ends the program with "DOS Write Error." unless DOS takes every byte.
void write_document_to_handle(uint16_t handle);
uint16_t clone_document_to_file();
uint16_t print_document();
