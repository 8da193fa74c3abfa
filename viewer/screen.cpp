#include "screen.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "state.h"

namespace {

constexpr uint16_t cga_status_port = 0x3DA;
constexpr uint16_t cga_mode_port = 0x3D8;
constexpr uint8_t vertical_retrace = 0x08;
// 80 x 25 text, video on, blinking off (attribute bit 7: bright background).
constexpr uint8_t text_mode_no_blink = 0x09;
constexpr uint16_t video_buffer_end = 8192 * 2;
// BH display type 00h, BL the sub-function: an answer that leaves both as
// they were means no EGA or VGA.
constexpr uint16_t ega_information = 0x0010;
constexpr uint8_t equipment_monochrome = 3;

}  // namespace

void select_video_segment() {
    EgaProbe ega = probe_ega_vga();
    uint16_t segment = colour_segment;
    if (ega.present) {
        if (ega.display_type != 0) segment = monochrome_segment;
    } else if (((bios_equipment() >> 4) & 3) == equipment_monochrome) {
        segment = monochrome_segment;
    }
    video_segment = segment;
}

EgaProbe probe_ega_vga() {
    uint16_t answer = bios_ega_information(ega_information);
    return {answer != ega_information, static_cast<uint8_t>(answer >> 8)};
}

void reset_video_memory() {
    wait_vertical_retrace();
    fill_video_cells(screen_attr << 8 | ' ', video_buffer_end);
    bios_set_border(screen_attr >> 4);
    port_out(cga_mode_port, text_mode_no_blink);
}

void clear_screen() { bios_clear_window(screen_attr, 24, 79); }

void set_cursor(uint8_t row, uint8_t column) { bios_set_cursor(row, column); }

void hide_cursor() { bios_set_cursor_shape(0x20, 0x00); }

void restore_cursor_shape() { bios_set_cursor_shape(saved_cursor_top, saved_cursor_bottom); }

// Returns once the display is in retrace, or after 65535 reads without it:
// a monochrome adapter has no status register at 3DAh and the exit waits on
// every adapter. At about 1 us per port read on the ISA bus that is some
// 65 ms, four frames of a CGA at 60 Hz, so a real CGA always gets there.
void wait_vertical_retrace() {
    uint16_t reads_left = 0xFFFF;
    while ((port_in(cga_status_port) & vertical_retrace) == 0 && --reads_left != 0) {
    }
}

void write_to_stdout(const uint8_t* bytes, uint16_t count) { dos_write(standard_output, bytes, count); }

void reset_screen_and_exit() {
    screen_attr = 0x07;
    reset_video_memory();
    restore_cursor_and_exit();
}

void restore_cursor_and_exit() {
    restore_cursor_shape();
    dos_terminate(0);
}

void fill_video_cells(uint16_t cell, uint16_t end) {
    for (uint16_t offset = 0; offset != end; offset += 2) {
        far_write16(video_segment, offset, cell);
    }
}
