// The help window over the top-left corner of the page.
#pragma once
#include <stdint.h>

uint16_t show_help();
