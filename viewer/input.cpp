#include "input.h"

void detect_mouse() {}
uint16_t read_key() { return ordinary_key | escape_code; }
bool read_input_field(InputField*) { return true; }
