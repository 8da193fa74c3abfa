#include "output.h"

#include "document.h"
#include "draw.h"
#include "pc/dos.h"
#include "screen.h"
#include "state.h"

constexpr FixedText<22> printer_question("Printer ready? <y/n>: ");

namespace {

constexpr FixedText<68> clone_question("This will \"Clone\" a Text Copy of the file.  Do you wish to continue?");
constexpr FixedText<18> write_error_text("DOS Write Error.\r\n");
constexpr FixedText<19> create_error_text("DOS Create Error.\r\n");

// A short write loses data as surely as a failed one (a full disk reports
// success with fewer bytes), so both end the program with the message.
void write_or_end(uint16_t handle, const uint8_t* bytes, uint16_t count) {
    DosResult written = dos_write(handle, bytes, count);
    if (written.failed || written.value != count) {
        write_to_stdout(write_error_text.bytes, sizeof write_error_text);
        restore_cursor_and_exit();
    }
}

// The question in the middle of the cleared text area; the answer unechoed.
uint16_t ask(uint8_t column, const uint8_t* question, uint16_t length) {
    clear_text_area();
    set_cursor(10, column);
    write_to_stdout(question, length);
    return read_key();
}

}  // namespace

void write_document_to_handle(uint16_t handle) {
    const uint8_t* record = document_start;
    do {
        ExpandedLine line = expand_tabs(record + 1, *record);
        ++current_line;
        write_or_end(handle, tab_buffer, line.length);
        write_or_end(handle, crlf, 2);
        record = line.next;
    } while (current_line != settings_block.line_count);
}

uint16_t clone_document_to_file() {
    uint16_t answer = ask(5, clone_question.bytes, sizeof clone_question);
    if (answers_yes(answer)) {
        DosResult created = dos_create(settings_block.doc_file_name);
        if (created.failed) {
            // Nothing was written; the message stands until a key is pressed.
            write_to_stdout(create_error_text.bytes, sizeof create_error_text);
            read_key();
        } else {
            clone_handle = created.value;
            current_line = 0;
            write_document_to_handle(clone_handle);
            dos_close(clone_handle);
        }
        // The close leaves no meaningful word behind; 0 repaints the page, as
        // the help window's code does.
        answer = 0;
    }
    redraw_due = 1;
    repaint_after_command = 1;
    return answer;
}

uint16_t print_document() {
    // The answer comes back with bit 5 set, so no answer ends the program or
    // moves the page.
    uint16_t answer = ask(29, printer_question.bytes, sizeof printer_question) | 0x20;
    if (answers_yes(answer)) {
        current_line = 0;
        write_document_to_handle(standard_printer);
        answer = sizeof crlf;  // the byte count of the last CR LF written
    }
    redraw_due = 1;
    repaint_after_command = 1;
    return answer;
}
