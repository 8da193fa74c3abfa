// Start-up and the main loop, entered from entry.S: the top of the viewer,
// which no other file calls.
#pragma once

extern "C" [[noreturn]] void viewer_main();
void start_up();
