// Start-up, the main loop and the two exits that end the program.
#pragma once

extern "C" [[noreturn]] void viewer_main();
void start_up();
// Blanks the whole video buffer in light grey on black, then goes on into
// restore_cursor_and_exit.
[[noreturn]] void reset_screen_and_exit();
// Restores the cursor shape found at start-up and ends with return code 0.
[[noreturn]] void restore_cursor_and_exit();
