#include "help.h"

uint16_t show_help() { return 0; }
