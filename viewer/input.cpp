#include "input.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace {

constexpr uint8_t mouse_interrupt = 0x33;
constexpr uint8_t bare_iret = 0xCF;
constexpr uint16_t driver_installed = 0xFFFF;
// Motion within one poll must pass this many counts; small moves are not
// summed over polls.
constexpr int16_t motion_threshold = 10;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t enter = 0x0D;

}  // namespace

void detect_mouse() {
    FarAddress vector = dos_get_vector(mouse_interrupt);
    // A null vector or a lone IRET there means no driver; calling it would
    // crash or answer nothing.
    if ((vector.segment | vector.offset) == 0 || far_read8(vector.segment, vector.offset) == bare_iret) return;
    if (mouse_reset() != driver_installed) return;
    mouse_present = 1;
    mouse_motion();  // drop motion counted before we start
}

uint16_t read_key() {
    for (;;) {
        if (dos_input_status() == 0xFF) {
            uint8_t byte = dos_read_byte();
            if (byte != 0) return ordinary_key | byte;
            return dos_read_byte();  // the scan code of an extended key
        }
        if (mouse_present != 1) continue;
        // A waiting key wins over the mouse, the left button over the right and
        // a button over motion; what is not asked for stays counted.
        ButtonPresses left = mouse_button_presses(left_button);
        if (left.presses > 0) return (left.state & 1) ? scan_up : scan_page_down;
        if (mouse_button_presses(right_button).presses != 0) return escape_code;
        int16_t vertical = mouse_motion().vertical;
        if (vertical > motion_threshold) return scan_down;
        if (vertical < -motion_threshold) return scan_up;
    }
}

bool read_input_field(InputField* field) {
    uint8_t* buffer = field->buffer;
    uint8_t capacity = field->max_length;
    uint8_t stored = 0;
    bool cancelled = false;
    for (;;) {
        uint8_t byte = dos_read_byte_checked();
        if (byte == backspace) {
            if (stored != 0) {
                CursorState cursor = bios_read_cursor();
                uint8_t column = cursor.column;
                if (column != 0) --column;
                bios_set_cursor(cursor.row, column);
                bios_write_char(' ');
                --stored;
            }
        } else if (byte == escape_code) {
            cancelled = true;
            break;
        } else if (byte == enter) {
            break;
        } else if (byte == 0) {
            dos_read_byte_checked();  // drop the scan code of an extended key
        } else if (static_cast<int8_t>(byte) >= static_cast<int8_t>(buffer[capacity]) && byte <= buffer[capacity + 1]) {
            // The limits lie behind the buffer. The lowest is compared signed, so
            // a byte of 80h or above never passes a lowest of 00h..7Fh.
            buffer[stored++] = byte;
            dos_char_out(byte);
            if (stored == capacity) break;  // a full field ends by itself
        }
    }
    field->count = stored;
    return cancelled;
}
