// The command-line switch, and the hard copy of "/h".
#pragma once

void parse_command_switch();
