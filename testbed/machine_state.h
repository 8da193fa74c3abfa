// Inside the virtual PC: the state every service shares, and the register
// helpers the services answer through. Not for tests; they use testbed/machine.h.
#pragma once

#include "testbed/machine.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>

namespace testbed {

inline uint32_t linear(uint16_t segment, uint16_t offset) { return (uint32_t(segment) << 4) + offset; }

inline constexpr uint32_t memory_size = 0x100000;
inline constexpr uint32_t text_buffer_size = 0x4000;
inline constexpr int rows = 25, columns = 80;
// BIOS ROM area of the virtual PC: every vector points at an IRET here, the
// mouse driver stub lies behind them.
inline constexpr uint16_t rom_segment = 0xF000;
inline constexpr uint16_t mouse_stub_offset = 0x0200;

struct Machine::State {
    explicit State(Config config);
    ~State();

    Config config;
    uc_engine* uc = nullptr;
    bool loaded = false;

    // ---- run control
    std::optional<Stop> pending_stop;  // set by a service; the run ends there
    std::string stop_detail;
    Stop last_stop = Stop::idle;
    std::optional<uint8_t> return_code;
    uint64_t total_instructions = 0;
    uint64_t run_instructions = 0;
    uint64_t run_budget = 0;
    uint16_t lowest_sp = 0xFFFF;
    bool after_pushf = false;  // an older processor's FLAGS are set on the stack next
    std::map<std::string, uint64_t> services_called;
    void note_service(uint32_t number);  // an interrupt, by its registers
    void stop(Stop why, std::string detail = {});
    void terminate(uint8_t code);
    bool finished() const { return last_stop == Stop::terminated || last_stop == Stop::break_ended; }

    // ---- registers
    uint16_t reg(int id) const;
    uint8_t reg8(int id) const;
    void set(int id, uint16_t value);
    void set8(int id, uint8_t value);
    void set_carry(bool on);
    void rewind_int();                              // re-execute the int instruction on the next run
    std::string ah_name(const char* vector) const;  // "int 21h AH=09h"

    // ---- memory (host side: not program writes)
    uint8_t read8(uint32_t address) const;
    void write8(uint32_t address, uint8_t value);
    std::string read_asciiz(uint32_t address, std::size_t limit) const;

    // ---- memory watch
    std::bitset<0x10000> written;  // program segment offsets the program wrote
    std::vector<StrayWrite> strays;

    // ---- video
    uint8_t cursor_row = 0, cursor_col = 0, cursor_start = 0, cursor_end = 0;
    uint8_t border = 0;
    unsigned border_sets = 0;
    std::vector<uint8_t> mode_writes;
    uint64_t retrace_reads = 0;
    unsigned bells = 0;
    uint32_t cell_address(int row, int col) const;
    void put_char(int row, int col, uint8_t ch);  // keeps the cell's attribute
    void put_cell(int row, int col, uint8_t ch, uint8_t attr);
    void scroll_up(int lines, uint8_t attr, int top, int left, int bottom, int right);
    void teletype(uint8_t ch);
    void int10();
    void int11();
    uint8_t retrace_status();

    // ---- DOS
    std::deque<uint8_t> keys;
    std::string stdout_bytes, printer_bytes;
    std::filesystem::path folder;
    // An open file as DOS holds it: its bytes reach the folder at the close.
    struct OpenFile {
        std::string name;
        std::string bytes;
    };
    std::array<std::optional<OpenFile>, 20> files;  // by DOS handle
    std::vector<std::string> files_open_at_idle;
    std::map<uint16_t, unsigned> writes_per_handle;
    unsigned files_created = 0;
    bool mouse_called_since_status = true;
    void int21();
    void console_out(uint8_t ch);  // standard output, redirected or to the teletype
    bool break_check();            // ends the program on a Ctrl-C at the head of the queue
    void write_handle();
    void create_file();
    void close_handle();
    void close_file(uint16_t handle);
    void close_files();  // DOS at the program's end
    void note_files_open_at_idle();

    // ---- mouse
    struct ButtonState {
        bool down = false;
        uint16_t presses = 0;
        int16_t press_x = 0, press_y = 0;
    };
    std::array<ButtonState, 2> buttons{};
    int16_t mouse_x = 320, mouse_y = 100;
    int16_t motion_x = 0, motion_y = 0;
    bool mouse_pending() const;
    void int33();

    // ---- symbols
    std::map<std::string, uint16_t, std::less<>> symbols;
};

}  // namespace testbed
