// Printing and cloning: the whole document, tabs expanded, to a DOS handle.
#pragma once
#include <stdint.h>

void write_document_to_handle(uint16_t handle);
uint16_t clone_document_to_file();
uint16_t print_document();
