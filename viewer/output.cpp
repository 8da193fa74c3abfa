#include "output.h"

void write_document_to_handle(uint16_t) {}
uint16_t clone_document_to_file() { return 0; }
uint16_t print_document() { return 0; }
