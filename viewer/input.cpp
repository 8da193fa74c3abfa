#include "input.h"

#include "pc/dos.h"

// Stand-ins until the keyboard and mouse land.
void detect_mouse() {}
uint16_t read_key() { return ordinary_key | dos_read_byte(); }
bool read_input_field(InputField*) { return true; }
