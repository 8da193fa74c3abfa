#include "commands.h"

const uint8_t find_prompt_text[20] = {};

CommandResult process_command_key(uint16_t key) { return {key, false}; }
