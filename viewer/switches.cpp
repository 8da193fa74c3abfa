/*
 * The command switch parser has an empty body and changes nothing.
 */
#include "switches.h"

void parse_command_switch() {}
