#include "main.h"

#include "document.h"
#include "draw.h"
#include "input.h"
#include "navigate.h"
#include "pc/bios.h"
#include "screen.h"
#include "search.h"
#include "state.h"
#include "status.h"
#include "switches.h"

void viewer_main() {
    detect_mouse();
    // Read before start-up hides the cursor, so every exit can give it back.
    CursorState cursor = bios_read_cursor();
    saved_cursor_top = cursor.shape_top;
    saved_cursor_bottom = cursor.shape_bottom;
    start_up();
    do {
        if (redraw_due == 1) {
            page_top = current_line;
            if (direct_video != 0) {
                draw_page_direct();
            } else {
                draw_page_stdout();
            }
        }
        highlight_search_hit();
    } while (!process_key());
    clear_screen();
    show_status_line();
    reset_screen_and_exit();
}

void start_up() {
    hide_cursor();
    select_video_segment();
    // The usage text and the hard copy end the program here, before the
    // screen is touched.
    parse_command_switch();
    if (video_segment == colour_segment) {
        screen_attr = settings_block.text_attr;
        reset_video_memory();
    } else {
        // A monochrome start leaves the border and the mode register alone.
        clear_screen();
    }
    show_status_line_at_start();
}
