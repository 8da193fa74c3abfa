// The virtual PC: a real dayview build (MZ bytes) run on Unicorn as DOS would
// run it, with the BIOS, DOS and mouse services answered at the register level,
// and everything a user would see kept for a test to look at.
//
// The console (DOS 02h, and 40h on handle 1 unless redirected) is the BIOS
// teletype at the cursor: each byte keeps its cell's attribute, CR, LF, BS,
// BEL (counted, not shown), wrap at column 80; at the last row the screen
// scrolls up and the new row is blank in the attribute of the cell under the
// cursor, as the IBM BIOS does it. A Ctrl-C (03h) at the head of the key queue
// during DOS 0Bh, 08h or 02h ends the program as DOS does: "^C" CR LF on the
// screen, no code of the program runs after it.
//
// Files live in folder(), the run's current directory, behind DOS's handle
// table: 20 handles a process, 0-4 taken from the start, so a program can
// hold 15 files open at once and the next create fails (error 4). As DOS
// writes a file's directory entry at the close, a file shows to file() as
// created, empty, from its create until its close (3Eh); only then, or when
// DOS closes the program's handles at its end (4Ch, int 20h, 00h, Ctrl-C),
// do the bytes written to it show.
//
// Memory: behind the image, up to the top of the segment, DOS clears
// nothing, and an earlier program's bytes lie there; Config::leftovers says
// which. The program's stack at the top writes over them as it grows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testbed {

// Scan codes of extended keys (standard input gives 00h, then the scan
// code): the host side's one vocabulary of keys, for tests, fuzz and bench.
namespace scan {
inline constexpr uint8_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f5 = 0x3F, f6 = 0x40, f7 = 0x41, f8 = 0x42,
                         f9 = 0x43, f10 = 0x44;
inline constexpr uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D, end = 0x4F, down = 0x50,
                         pgdn = 0x51, insert = 0x52, del = 0x53;
inline constexpr uint8_t f11 = 0x85, f12 = 0x86;
inline constexpr uint8_t alt_f = 0x21, alt_h = 0x23, alt_m = 0x32, alt_2 = 0x79, alt_esc = 0x01, alt_enter = 0x1C,
                         shift_f6 = 0x59, shift_tab = 0x0F;
// Alt-]: its scan code is ESC's character, so the viewer quits on it.
inline constexpr uint8_t alt_right_bracket = 0x1B;
}  // namespace scan

inline constexpr uint16_t colour_text_segment = 0xB800;
inline constexpr uint16_t mono_text_segment = 0xB000;
inline constexpr uint16_t psp_segment = 0x1000;

// What int 10h AH=12h BL=10h answers when an EGA or VGA is present.
struct EgaAnswer {
    uint8_t display_type = 0;  // BH: 0 colour, 1 monochrome
    uint8_t memory = 3;        // BL: 0..3
    uint16_t features = 0;     // CX: feature bits (CH) and switches (CL)
};

// Port 3DAh bit 3 (vertical retrace), as the test wants it.
struct Retrace {
    enum class Kind { always, never, alternating } kind = Kind::always;
    unsigned period = 1;      // alternating: the bit keeps each value for this many reads
    bool starts_set = false;  // alternating: the value of the first `period` reads
    static Retrace always_set() { return {Kind::always}; }
    static Retrace never_set() { return {Kind::never}; }
    static Retrace alternating(unsigned period, bool starts_set = false) {
        return {Kind::alternating, period, starts_set};
    }
};

enum class MouseDriver {
    installed,    // vector points at driver code (not CFh); reset answers FFFFh, 2 buttons
    bare_iret,    // vector points at a lone IRET (CFh): int 33h leaves registers as they are
    null_vector,  // vector 0000:0000: an int 33h stops the run as a crash would
};

// Faults injected into DOS services. Write counts are per handle and 1-based,
// counted over the whole life of the machine (every AH=40h call on that handle).
struct WriteFault {
    uint16_t handle = 0;
    unsigned nth = 1;
    enum class Kind { fail, short_write } kind = Kind::fail;
    uint16_t error = 5;    // fail: AX with CF set
    uint16_t written = 0;  // short_write: AX with CF clear (fewer than asked)
};

// The processor as far as a program can tell it apart: an 8086 reads FLAGS
// bits 12-15 always set, a 286 in real mode always clear. The older two run
// no 386 instruction: one with an operand- or address-size prefix stops the
// run as a crash.
enum class Processor { i386, i286, i8086 };

class Machine;
struct RunResult;

struct Config {
    Processor processor = Processor::i386;
    uint16_t text_segment = colour_text_segment;  // where the 16 KB text buffer lies
    std::optional<EgaAnswer> ega = EgaAnswer{};   // nullopt: no EGA, BX left unchanged
    uint16_t equipment = 0x0020;                  // int 11h; bits 4-5: 2 colour 80x25, 3 mono
    Retrace retrace = Retrace::always_set();
    MouseDriver mouse = MouseDriver::installed;
    bool stdout_redirected = false;            // handle 1 and DOS 02h go to stdout_bytes(), not the screen
    uint8_t cursor_start = 6, cursor_end = 7;  // cursor shape before the program starts
    uint8_t cursor_row = 0, cursor_col = 0;    // cursor position before the program starts
    uint8_t screen_attr = 0x07;                // every cell starts as a blank in this attribute
    uint64_t budget = 50'000'000;              // instructions per run() before it counts as a hang
    bool create_fails = false;                 // DOS 3Ch: CF set, AX = 5 (access denied)
    std::vector<WriteFault> write_faults;
    // What an earlier program left behind the image: these bytes from the
    // first byte behind it, again and again up to FFFFh (the last copy cut
    // short there); empty, zeros. The scenario tests' start_viewer lays a
    // build's own line records here unless a test gives its own, as an
    // earlier, longer run of a build leaves them.
    std::vector<uint8_t> leftovers;
    // Called at the end of every run(), with the machine as it stopped: where
    // a test hangs the checks that every run of a program must pass.
    std::function<void(const Machine&, const RunResult&)> after_run;
};

enum class Stop {
    idle,          // waits for input with none queued; feed keys or mouse and run() again
    terminated,    // DOS 4Ch (or int 20h, DOS 00h): return_code() holds the code
    break_ended,   // DOS ended it on Ctrl-C ("^C" CR LF shown, no exit step of the program ran)
    budget_spent,  // the instruction budget ran out: a hang
    unserved,      // an interrupt, function or port the virtual PC does not serve
    crashed,       // the CPU could not go on (unmapped memory, invalid instruction, null vector)
};
std::string to_string(Stop stop);

struct RunResult {
    Stop stop = Stop::idle;
    uint64_t instructions = 0;  // executed in this run
    std::string detail;         // e.g. "int 21h AH=09h not served"; empty when idle/terminated
};

struct Cell {
    uint8_t ch = 0, attr = 0;
    bool operator==(const Cell&) const = default;
};

struct Cursor {
    uint8_t row = 0, col = 0;
    uint8_t start = 0, end = 0;  // shape: start line, end line (start bit 5: hidden)
    bool hidden() const { return (start & 0x20) != 0; }
};

// One program write that landed where it should not.
struct StrayWrite {
    uint32_t address = 0;  // linear
    uint16_t cs = 0, ip = 0;
    unsigned size = 0;
};

enum class Button { left = 0, right = 1 };

class Machine {
public:
    explicit Machine(Config config = {});
    ~Machine();
    Machine(Machine&&) noexcept;
    Machine& operator=(Machine&&) noexcept;

    // Loads an MZ program as DOS does: PSP at psp_segment with the command tail
    // (the text after the program name, e.g. " /s"), the image at PSP:0100h,
    // registers from the header. Throws std::runtime_error naming what is wrong
    // with the header (relocations, sizes, signature).
    void load(std::span<const uint8_t> exe, std::string_view tail = "");

    // Runs until idle, termination, a spent budget, an unserved call or a crash.
    // Idle: DOS 07h or 08h with no key queued, or DOS 0Bh with no key queued
    // and no mouse press or motion pending (pending mouse input keeps the run
    // going only while the program asks the driver between its status calls).
    // The waiting call is re-executed when the run goes on, so keys and mouse
    // actions fed in between reach it as they would a waiting program.
    // budget 0 takes config().budget. After termination it returns the same stop.
    RunResult run(uint64_t budget = 0);

    // ---- input between runs
    void type(std::string_view bytes);  // ordinary keys, one byte each (03h is Ctrl-C)
    void key(uint8_t ch);
    void extended_key(uint8_t scan_code);  // 00h, then the scan code
    std::size_t keys_queued() const;
    void press(Button button);
    void release(Button button);
    // Mickeys, down positive, counted until the program reads them (0Bh); a
    // move before load() is what the driver counted before the program began.
    void move(int16_t dx, int16_t dy);

    // ---- what a user sees
    Cell cell(int row, int col) const;           // on the visible 80x25 page
    Cell cell_at(unsigned index) const;          // any of the 8192 cells of the text buffer
    std::string row_text(int row) const;         // the 80 characters of a row, raw bytes
    std::string screen_dump() const;             // 25 rows as text with an attribute map beside
    void set_cell(int row, int col, Cell cell);  // set-up before a run; not a program write
    Cursor cursor() const;
    uint8_t border() const;                                            // BL of the last int 10h AH=0Bh (initially 0)
    unsigned border_sets() const;                                      // how many times it was set
    const std::vector<uint8_t>& mode_writes() const;                   // every value written to port 3D8h
    uint64_t retrace_reads() const;                                    // reads of port 3DAh
    const std::string& stdout_bytes() const;                           // redirected standard output
    const std::string& printer_bytes() const;                          // handle 4
    unsigned bells() const;                                            // BEL shown by the console or sent by DOS 02h
    std::optional<std::string> file(std::string_view dos_name) const;  // a file's bytes as its directory entry has them
    const std::filesystem::path& folder() const;                       // the run's current directory on the host
    unsigned files_created() const;                                    // successful DOS 3Ch calls
    std::vector<std::string> open_files() const;  // files the program holds open now, by handle, upper case
    // Each file the program held open when a run stopped idle, that is once
    // a command had finished and the program waited for the next key; named
    // once, in the order first seen. DOS closes what is open at the end, so
    // a file left open at termination does not show here.
    const std::vector<std::string>& files_open_at_idle() const;

    // ---- how it ended
    Stop last_stop() const;
    const std::string& last_detail() const;      // the last run's RunResult::detail
    std::optional<uint8_t> return_code() const;  // set once terminated by 4Ch / int 20h / 00h
    uint64_t total_instructions() const;
    uint64_t last_run_instructions() const;

    // ---- memory watch (program writes only; the virtual PC's own stores and pokes do not count)
    // Writes outside the program's 64 KB segment and the first 16 KB of the text buffer.
    const std::vector<StrayWrite>& stray_writes() const;
    // Segment offsets in [begin, end) of the program segment that the program wrote.
    std::vector<uint16_t> program_writes_in(uint16_t begin, uint16_t end) const;
    void forget_writes();        // clears the write record (stray writes included)
    uint16_t lowest_sp() const;  // lowest SP seen at any basic block's start since load
    // Every service the program asked for since load, served or not, with how
    // often: "int 10h AH=06h", "int 11h", "int 21h AH=40h BX=0001h" (the handle
    // named for 3Eh and 40h), "int 33h AX=0005h", "in 03DAh", "out 03D8h".
    const std::map<std::string, uint64_t>& services_called() const;

    // ---- the viewer's variables by name (symbol file lines "<name> <hex offset>")
    void load_symbols(const std::filesystem::path& symbol_file);
    uint16_t symbol(std::string_view name) const;  // segment offset; throws if unknown
    uint8_t peek8(std::string_view name) const;
    uint16_t peek16(std::string_view name) const;
    void poke8(std::string_view name, uint8_t value);
    void poke16(std::string_view name, uint16_t value);
    uint8_t peek8(uint16_t segment, uint16_t offset) const;
    uint16_t peek16(uint16_t segment, uint16_t offset) const;
    void poke8(uint16_t segment, uint16_t offset, uint8_t value);

    Config& config();  // faults and the retrace mode may change between runs
    const Config& config() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace testbed
