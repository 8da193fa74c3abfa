#include "screen.h"

#include "pc/dos.h"

void select_video_segment() {}
EgaProbe probe_ega_vga() { return {false, 0}; }
void reset_video_memory() {}
void clear_screen() {}
void set_cursor(uint8_t, uint8_t) {}
void hide_cursor() {}
void restore_cursor_shape() {}
void wait_vertical_retrace() {}

void write_to_stdout(const uint8_t* bytes, uint16_t count) {
  dos_write(standard_output, bytes, count);
}
