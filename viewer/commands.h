// The command keys and the find prompt.
#pragma once
#include <stdint.h>

#include "fixed_text.h"

// " Find:" and the blanks that cover the rest of its place on the status row.
extern const FixedText<20> find_prompt_text;

// The key code to go on with, and whether a search is to run now.
struct CommandResult {
    uint16_t key;
    bool search;
};

CommandResult process_command_key(uint16_t key);
