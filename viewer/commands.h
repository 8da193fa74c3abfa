// The command keys and the find prompt.
#pragma once
#include <stdint.h>

extern const uint8_t find_prompt_text[20];

// The key code to go on with, and whether a search is to run now.
struct CommandResult {
  uint16_t key;
  bool search;
};

CommandResult process_command_key(uint16_t key);
