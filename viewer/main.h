// Start-up and the main loop: the top of the viewer, which nothing else calls.
#pragma once

extern "C" [[noreturn]] void viewer_main();
void start_up();
