#include "main.h"

#include "document.h"
#include "pc/dos.h"
#include "screen.h"
#include "state.h"

// Stand-in until the main loop lands: the document through standard output.
void viewer_main() {
  const uint8_t* place = document_start;
  for (uint16_t line = 0; line < settings_block.line_count; ++line) {
    RecordText record = read_record_length(place);
    ExpandedLine expanded = expand_tabs(record.text, record.length);
    write_to_stdout(tab_buffer, expanded.length);
    write_to_stdout(crlf, 2);
    place = expanded.next;
  }
  dos_terminate(0);
}

void start_up() {}

void reset_screen_and_exit() { restore_cursor_and_exit(); }

void restore_cursor_and_exit() { dos_terminate(0); }
