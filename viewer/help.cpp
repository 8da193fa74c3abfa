#include "help.h"

#include "document.h"
#include "input.h"
#include "pc/bios.h"
#include "screen.h"
#include "state.h"

namespace {

constexpr uint8_t box_lines = 16;
constexpr uint8_t inner_width = 37;
constexpr uint8_t rule = '=';  // stands for the horizontal line C4h below
constexpr uint8_t horizontal_line = 0xC4;

struct BoxLine {
    uint8_t left;
    char inner[inner_width + 1];
    uint8_t right;
};

constexpr BoxLine box_picture[box_lines] = {
    {0xDA, "============= ESC: Return ===========", 0xBF},
    {0xB3, "    Help for Rovor'o Zovaz Avududu   ", 0xB3},
    {0xC3, "=====================================", 0xB4},
    {0xB3, " F1    :  Help       (This Screen )  ", 0xB3},
    {0xB3, " F2    :  Other Chapters             ", 0xB3},
    {0xB3, " F3-F6 :  Not Used                   ", 0xB3},
    {0xB3, " F, F7 :  Find String                ", 0xB3},
    {0xB3, " R, F8 :  Repeat Find                ", 0xB3},
    {0xB3, " PgUp  :  Up a Screen                ", 0xB3},
    {0xB3, " PgDn  :  Down a Screen              ", 0xB3},
    {0xB3, " UpKey :  Up a Line                  ", 0xB3},
    {0xB3, " DnKey :  Down a Line                ", 0xB3},
    {0xB3, " Alt-F :  Send Scriptures to Disk    ", 0xB3},
    {0xB3, " Alt-H :  Send Scriptures to Printer ", 0xB3},
    {0xB3, " (0-9) :  Jump to Page #             ", 0xB3},
    {0xC0, "=====================================", 0xD9},
};

// Every line of the picture fills its 37 characters: a short one would
// leave NUL bytes in the box.
consteval bool every_line_full() {
    for (const BoxLine& line : box_picture) {
        if (line.inner[inner_width - 1] == 0) return false;
    }
    return true;
}
static_assert(every_line_full());

// The box as the console receives it: every line framed and ended by CR LF.
struct HelpBox {
    uint8_t bytes[box_lines * (inner_width + 4)];

    consteval HelpBox() : bytes{} {
        uint16_t at = 0;
        for (const BoxLine& line : box_picture) {
            bytes[at++] = line.left;
            for (uint8_t i = 0; i < inner_width; ++i) {
                uint8_t c = static_cast<uint8_t>(line.inner[i]);
                bytes[at++] = c == rule ? horizontal_line : c;
            }
            bytes[at++] = line.right;
            bytes[at++] = '\r';
            bytes[at++] = '\n';
        }
    }
};

constexpr HelpBox help_box;
static_assert(sizeof help_box == 656);

}  // namespace

uint16_t show_help() {
    // One row and two columns more than the box, so it stands on a margin.
    bios_clear_window(video_segment == colour_segment ? settings_block.mark3_attr : 0x0F, 16, 40);
    set_cursor(0, 0);
    write_to_stdout(help_box.bytes, sizeof help_box);
    while (key_low(read_key()) != escape_code) {
    }
    repaint_after_command = 1;
    return 0;
}
