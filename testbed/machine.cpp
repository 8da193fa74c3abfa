// The emulator around the services: Unicorn set up as a 1 MB real-mode PC,
// the hooks that count, watch and dispatch, and run control.
#include "machine_state.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testbed {

namespace {

// Pads with zeros to at least the given digits and never cuts: 0x3E with 4 digits gives "003E".
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The pointer is the State that registered the hooks in its constructor, so a State must stay at
// one address as long as its engine lives.
Machine::State& state_of(void* user) { return *static_cast<Machine::State*>(user); }

// What an 8086 or 286 would do differently from the 386 underneath: the
// FLAGS bits 12-15 that PUSHF stores, and no 32-bit instruction at all.
void as_older_processor(Machine::State& s, uint64_t address) {
    const bool i8086 = s.config.processor == Processor::i8086;
    // The code hook runs before its instruction, so the word PUSHF stores can be changed only when
    // the hook runs for the instruction after it. A stored 7202h becomes F202h on an 8086 and
    // 0202h on a 286.
    if (s.after_pushf) {
        const uint32_t top = linear(s.reg(UC_X86_REG_SS), s.reg(UC_X86_REG_SP));
        uint16_t flags = uint16_t(s.read8(top) | s.read8(top + 1) << 8);
        flags = i8086 ? flags | 0xF000 : flags & 0x0FFF;
        s.write8(top, uint8_t(flags));
        s.write8(top + 1, uint8_t(flags >> 8));
    }
    const uint8_t opcode = s.read8(uint32_t(address));
    s.after_pushf = opcode == 0x9C;
    // 66h and 67h are the 386's operand-size and address-size prefixes. Only the first byte of an
    // instruction is looked at.
    if ((opcode == 0x66 || opcode == 0x67) && !s.pending_stop)
        s.stop(Stop::crashed,
               "a 386 instruction at " + hex(s.reg(UC_X86_REG_CS), 4) + ":" + hex(s.reg(UC_X86_REG_IP), 4) +
                   " on an older processor");
}

void on_code(uc_engine*, uint64_t address, uint32_t, void* user) {
    auto& s = state_of(user);
    if (s.config.processor != Processor::i386) as_older_processor(s, address);
    ++s.total_instructions;
    // The total runs on over the machine's life, while run() sets the other count back to 0. With
    // a budget of 3, the third call of this hook asks for the stop.
    if (++s.run_instructions >= s.run_budget && !s.pending_stop)
        s.stop(Stop::budget_spent,
               "instruction budget of " + std::to_string(s.run_budget) + " spent at " + hex(s.reg(UC_X86_REG_CS), 4) +
                   ":" + hex(s.reg(UC_X86_REG_IP), 4));
}

// A call always ends a basic block, so the stack pointer at block starts sees
// every call depth and every frame of a function that branches.
void on_block(uc_engine*, uint64_t, uint32_t, void* user) {
    auto& s = state_of(user);
    const uint16_t sp = s.reg(UC_X86_REG_SP);
    if (sp < s.lowest_sp) s.lowest_sp = sp;
}

// Sorts each byte of a write by itself: in the program's 64 KB it is marked by its offset, in the
// text buffer it is let pass, elsewhere it makes the write stray. A word across the buffer's end
// is therefore one stray write, recorded with its full size of 2.
void on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
    auto& s = state_of(user);
    const uint32_t program = linear(psp_segment, 0);
    const uint32_t text = linear(s.config.text_segment, 0);
    bool stray = false;
    for (int i = 0; i < size; ++i) {
        const uint32_t a = uint32_t(address) + i;
        if (a >= program && a < program + 0x10000)
            s.written.set(a - program);
        else if (a < text || a >= text + text_buffer_size)
            stray = true;
    }
    // The limit keeps a runaway loop from growing the list without end. Later stray writes are
    // dropped, but their bytes inside the program segment are still marked.
    if (stray && s.strays.size() < 1000)
        s.strays.push_back({uint32_t(address), s.reg(UC_X86_REG_CS), s.reg(UC_X86_REG_IP), unsigned(size)});
}

void on_interrupt(uc_engine*, uint32_t number, void* user) {
    auto& s = state_of(user);
    // Noted before the service runs, because a service may change the registers that name it.
    s.note_service(number);
    try {
        switch (number) {
            case 0x10:
                s.int10();
                break;
            case 0x11:
                s.int11();
                break;
            case 0x20:
                s.terminate(0);
                break;
            case 0x21:
                s.int21();
                break;
            case 0x33:
                s.int33();
                break;
            default:
                s.stop(Stop::unserved, "int " + hex(number, 2) + "h not served");
        }
    } catch (const std::exception& e) {
        s.stop(Stop::crashed, e.what());
    }
}

uint32_t on_in(uc_engine*, uint32_t port, int, void* user) {
    auto& s = state_of(user);
    // Counted before the port is looked at, so a port that is not served shows up in the counts
    // too.
    ++s.services_called["in " + hex(port, 4) + "h"];
    if (port == 0x3DA) return s.retrace_status();
    s.stop(Stop::unserved, "in from port " + hex(port, 4) + "h not served");
    // The IN instruction still needs a value although the run is ending.
    return 0xFF;
}

void on_out(uc_engine*, uint32_t port, int, uint32_t value, void* user) {
    auto& s = state_of(user);
    ++s.services_called["out " + hex(port, 4) + "h"];
    // The mode control port only keeps a list of the values written; the screen does not change.
    if (port == 0x3D8)
        s.mode_writes.push_back(uint8_t(value));
    else
        s.stop(Stop::unserved, "out to port " + hex(port, 4) + "h not served");
}

void check(uc_err err, const char* what) {
    if (err != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

}  // namespace

std::string to_string(Stop stop) {
    switch (stop) {
        case Stop::idle:
            return "idle";
        case Stop::terminated:
            return "terminated";
        case Stop::break_ended:
            return "ended by Ctrl-C";
        case Stop::budget_spent:
            return "budget spent (hang)";
        case Stop::unserved:
            return "unserved call";
        case Stop::crashed:
            return "crashed";
    }
    return "?";
}

// Memory must be mapped before the vectors and the screen are written, and the mouse vector comes
// after the loop that fills the whole table. Any Unicorn call that fails here throws.
Machine::State::State(Config c) : config(std::move(c)) {
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), "uc_open");
    check(uc_mem_map(uc, 0, memory_size, UC_PROT_ALL), "uc_mem_map");
    // One handle serves for all the hooks, as none is ever removed singly. A begin of 1 with an
    // end of 0 makes Unicorn apply a hook to every address.
    uc_hook hook;
    check(uc_hook_add(uc, &hook, UC_HOOK_CODE, (void*)on_code, this, 1, 0), "code hook");
    check(uc_hook_add(uc, &hook, UC_HOOK_BLOCK, (void*)on_block, this, 1, 0), "block hook");
    check(uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, (void*)on_write, this, 1, 0), "write hook");
    check(uc_hook_add(uc, &hook, UC_HOOK_INTR, (void*)on_interrupt, this, 1, 0), "int hook");
    check(uc_hook_add(uc, &hook, UC_HOOK_INSN, (void*)on_in, this, 1, 0, UC_X86_INS_IN), "in hook");
    check(uc_hook_add(uc, &hook, UC_HOOK_INSN, (void*)on_out, this, 1, 0, UC_X86_INS_OUT), "out hook");

    // Every vector points at an IRET in the ROM area; the mouse vector as the
    // configured driver has it.
    for (unsigned n = 0; n < 256; ++n) {
        write8(linear(rom_segment, n), 0xCF);
        // Offset first, then segment, at four bytes a vector: int 21h has its entry at 84h and
        // points to F000:0021, where the loop has put an IRET.
        const uint16_t vector[2] = {uint16_t(n), rom_segment};
        check(uc_mem_write(uc, n * 4, vector, 4), "vector table");
    }
    const uint8_t stub[2] = {0x90, 0xCF};  // the driver's entry: anything but a bare IRET
    check(uc_mem_write(uc, linear(rom_segment, mouse_stub_offset), stub, 2), "mouse stub");
    // The three drivers give F000:0200 for the installed one, F000:0033 for the bare IRET and
    // 0000:0000 for the null vector.
    uint16_t mouse_vector[2] = {0, 0};
    if (config.mouse == MouseDriver::installed) mouse_vector[0] = mouse_stub_offset;
    if (config.mouse != MouseDriver::null_vector) mouse_vector[1] = rom_segment;
    if (config.mouse == MouseDriver::bare_iret) mouse_vector[0] = 0x33;
    check(uc_mem_write(uc, 0x33 * 4, mouse_vector, 4), "mouse vector");

    // Fills the whole 16 KB, 8192 cells of character and attribute, not just the 2000 cells that
    // show.
    for (unsigned i = 0; i < text_buffer_size / 2; ++i) {
        write8(linear(config.text_segment, uint16_t(i * 2)), ' ');
        write8(linear(config.text_segment, uint16_t(i * 2 + 1)), config.screen_attr);
    }
    cursor_row = config.cursor_row;
    cursor_col = config.cursor_col;
    cursor_start = config.cursor_start;
    cursor_end = config.cursor_end;

    // mkdtemp writes the unique name over the X's in place, so the folder's name is taken from the
    // pattern only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "dayview-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make the run's folder");
    folder = pattern;
}

Machine::State::~State() {
    if (uc) uc_close(uc);
    // The error code overload keeps a failed removal from throwing out of the destructor. The
    // program's files go with the folder, so they must be read while the machine lives.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The first reason wins and later ones are ignored until run() clears it. This only asks the
// emulator to stop: the service that called it goes on, and must return by itself if nothing more
// should happen.
void Machine::State::stop(Stop why, std::string detail) {
    if (pending_stop) return;
    pending_stop = why;
    stop_detail = std::move(detail);
    uc_emu_stop(uc);
}

void Machine::State::terminate(uint8_t code) {
    return_code = code;
    close_files();  // DOS closes what the program left open
    stop(Stop::terminated);
}

// The id must name a 16-bit register. Unicorn copies as many bytes as the register has, so a
// 32-bit id would write past the value; reg8, set and set8 need a matching width in the same way.
uint16_t Machine::State::reg(int id) const {
    uint16_t value = 0;
    uc_reg_read(uc, id, &value);
    return value;
}
uint8_t Machine::State::reg8(int id) const {
    uint8_t value = 0;
    uc_reg_read(uc, id, &value);
    return value;
}
void Machine::State::set(int id, uint16_t value) { uc_reg_write(uc, id, &value); }
void Machine::State::set8(int id, uint8_t value) { uc_reg_write(uc, id, &value); }

// Carry is bit 0 of FLAGS. The register is read first so that the other flags keep their values.
void Machine::State::set_carry(bool on) {
    uint32_t flags = 0;
    uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
    flags = on ? (flags | 1u) : (flags & ~1u);
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
}

// The text is the key of the count, so calls are told apart by function, and for DOS functions 3Eh
// and 40h by handle as well: "int 21h AH=40h BX=0001h".
void Machine::State::note_service(uint32_t number) {
    std::string name = "int " + hex(number, 2) + "h";
    const uint8_t ah = reg8(UC_X86_REG_AH);
    if (number == 0x10 || number == 0x21) name += " AH=" + hex(ah, 2) + "h";
    if (number == 0x21 && (ah == 0x3E || ah == 0x40)) name += " BX=" + hex(reg(UC_X86_REG_BX), 4) + "h";
    if (number == 0x33) name += " AX=" + hex(reg(UC_X86_REG_AX), 4) + "h";
    ++services_called[name];
}

// In the hook IP is already behind the instruction, and int with its number takes two bytes.
void Machine::State::rewind_int() { set(UC_X86_REG_IP, uint16_t(reg(UC_X86_REG_IP) - 2)); }

std::string Machine::State::ah_name(const char* vector) const {
    return std::string("int ") + vector + " AH=" + hex(reg8(UC_X86_REG_AH), 2) + "h";
}

// Addresses wrap at 1 MB as on a PC with 20 address lines: FFFF:0010 is 100000h and reads address
// 0. write8 does the same.
uint8_t Machine::State::read8(uint32_t address) const {
    uint8_t value = 0;
    uc_mem_read(uc, address % memory_size, &value, 1);
    return value;
}
void Machine::State::write8(uint32_t address, uint8_t value) { uc_mem_write(uc, address % memory_size, &value, 1); }

// Without a zero byte within the limit, the result is the first limit bytes, with no sign that the
// string was cut. The zero itself is not included.
std::string Machine::State::read_asciiz(uint32_t address, std::size_t limit) const {
    std::string text;
    for (std::size_t i = 0; i < limit; ++i) {
        const uint8_t ch = read8(address + uint32_t(i));
        if (ch == 0) break;
        text.push_back(char(ch));
    }
    return text;
}

// ---- Machine

Machine::Machine(Config config) : state_(std::make_unique<State>(std::move(config))) {}
Machine::~Machine() = default;
// A move hands over the pointer and leaves the State where it is, so the address given to the
// hooks stays good.
Machine::Machine(Machine&&) noexcept = default;
Machine& Machine::operator=(Machine&&) noexcept = default;

// Goes on from the registers as they stand, so successive calls continue one program, each with
// its own budget. load must have come first.
RunResult Machine::run(uint64_t budget) {
    auto& s = *state_;
    if (!s.loaded) throw std::logic_error("Machine::run before load");
    // A program that has ended is not started again: the caller gets the last stop once more with
    // 0 instructions, and after_run is not called.
    if (s.finished()) return {s.last_stop, 0, s.stop_detail};
    s.pending_stop.reset();
    s.stop_detail.clear();
    s.run_budget = budget ? budget : s.config.budget;
    s.run_instructions = 0;
    // The end address lies beyond the 1 MB of memory, and the two zeros set no limit of time or
    // count, so a regular end comes from a hook calling stop().
    const uc_err err = uc_emu_start(s.uc, s.reg(UC_X86_REG_IP), 0xFFFFFFFF, 0, 0);
    // No reason is pending if Unicorn gave up with an error or returned without being asked. Both
    // count as a crash at the current CS:IP.
    if (!s.pending_stop) {
        const std::string at = hex(s.reg(UC_X86_REG_CS), 4) + ":" + hex(s.reg(UC_X86_REG_IP), 4);
        s.pending_stop = Stop::crashed;
        s.stop_detail =
            (err != UC_ERR_OK ? std::string(uc_strerror(err)) : std::string("emulation ended by itself")) + " at " + at;
    }
    s.last_stop = *s.pending_stop;
    if (s.last_stop == Stop::idle) {
        s.mouse_called_since_status = true;
        s.note_files_open_at_idle();
    }
    const RunResult result{s.last_stop, s.run_instructions, s.stop_detail};
    // Called last, when the stop and the idle notes are in place, so the callback can query the
    // machine as the caller will.
    if (s.config.after_run) s.config.after_run(*this, result);
    return result;
}

// Bytes are queued as they are, with no translation of line ends: Enter must be given as CR.
void Machine::type(std::string_view bytes) {
    for (const char ch : bytes) state_->keys.push_back(uint8_t(ch));
}
void Machine::key(uint8_t ch) { state_->keys.push_back(ch); }
// DOS hands over an extended key as a 0 and then the scan code in a second read, so one such key
// adds 2 to keys_queued().
void Machine::extended_key(uint8_t scan_code) {
    state_->keys.push_back(0);
    state_->keys.push_back(scan_code);
}
std::size_t Machine::keys_queued() const { return state_->keys.size(); }

const std::string& Machine::stdout_bytes() const { return state_->stdout_bytes; }
const std::string& Machine::printer_bytes() const { return state_->printer_bytes; }
unsigned Machine::bells() const { return state_->bells; }
const std::filesystem::path& Machine::folder() const { return state_->folder; }
unsigned Machine::files_created() const { return state_->files_created; }
const std::vector<std::string>& Machine::files_open_at_idle() const { return state_->files_open_at_idle; }

std::vector<std::string> Machine::open_files() const {
    std::vector<std::string> names;
    for (const std::optional<State::OpenFile>& file : state_->files)
        if (file) names.push_back(file->name);
    return names;
}

// Finds only what has reached the folder, and a file's bytes get there at its close. A missing
// file gives nullopt, an empty one an empty string.
std::optional<std::string> Machine::file(std::string_view dos_name) const {
    std::string name(dos_name);
    // The cast matters: toupper is undefined for negative values, which a char above 7Fh may have.
    for (char& ch : name) ch = char(std::toupper(uint8_t(ch)));
    std::ifstream in(state_->folder / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Stop Machine::last_stop() const { return state_->last_stop; }
const std::string& Machine::last_detail() const { return state_->stop_detail; }
std::optional<uint8_t> Machine::return_code() const { return state_->return_code; }
uint64_t Machine::total_instructions() const { return state_->total_instructions; }
uint64_t Machine::last_run_instructions() const { return state_->run_instructions; }

const std::vector<StrayWrite>& Machine::stray_writes() const { return state_->strays; }

// Lists in rising order what the program wrote since the start or the last forget_writes(). The
// end is not included: 100h to 102h covers 100h and 101h.
std::vector<uint16_t> Machine::program_writes_in(uint16_t begin, uint16_t end) const {
    std::vector<uint16_t> offsets;
    for (uint32_t offset = begin; offset < end; ++offset)
        if (state_->written.test(offset)) offsets.push_back(uint16_t(offset));
    return offsets;
}

// Only the memory watch starts afresh; the lowest SP and the service counts run on.
void Machine::forget_writes() {
    state_->written.reset();
    state_->strays.clear();
}

uint16_t Machine::lowest_sp() const { return state_->lowest_sp; }
const std::map<std::string, uint64_t>& Machine::services_called() const { return state_->services_called; }

// Reads pairs of a name and a hexadecimal offset parted by white space, such as "count 01A4". They
// are added to the symbols already there, a repeated name takes the last offset, and an offset
// that does not start as a number makes stoul throw.
void Machine::load_symbols(const std::filesystem::path& symbol_file) {
    std::ifstream in(symbol_file);
    if (!in) throw std::runtime_error("cannot read the symbol file " + symbol_file.string());
    std::string name, offset;
    while (in >> name >> offset) state_->symbols[name] = uint16_t(std::stoul(offset, nullptr, 16));
}

uint16_t Machine::symbol(std::string_view name) const {
    const auto found = state_->symbols.find(name);
    // Throws instead of giving offset 0, which would quietly read the program segment prefix.
    if (found == state_->symbols.end()) throw std::runtime_error("unknown viewer symbol " + std::string(name));
    return found->second;
}

// Symbols are offsets in the segment of the prefix, so the load image starts at 100h.
uint8_t Machine::peek8(std::string_view name) const { return peek8(psp_segment, symbol(name)); }
uint16_t Machine::peek16(std::string_view name) const { return peek16(psp_segment, symbol(name)); }
void Machine::poke8(std::string_view name, uint8_t value) { poke8(psp_segment, symbol(name), value); }
// Low byte first, as peek16 reads it. The second offset wraps at 16 bits, so a word at FFFFh has
// its high byte at 0 of the same segment.
void Machine::poke16(std::string_view name, uint16_t value) {
    poke8(psp_segment, symbol(name), uint8_t(value));
    poke8(psp_segment, uint16_t(symbol(name) + 1), uint8_t(value >> 8));
}
uint8_t Machine::peek8(uint16_t segment, uint16_t offset) const { return state_->read8(linear(segment, offset)); }
uint16_t Machine::peek16(uint16_t segment, uint16_t offset) const {
    return uint16_t(peek8(segment, offset) | peek8(segment, uint16_t(offset + 1)) << 8);
}
// A write from the host does not pass the write hook, so it appears neither in program_writes_in()
// nor among the stray writes.
void Machine::poke8(uint16_t segment, uint16_t offset, uint8_t value) {
    state_->write8(linear(segment, offset), value);
}

// Changes reach only what is read later, such as the processor, the default budget or after_run.
// The cursor, the screen fill and the mouse vector were set from it in the constructor and stay.
Config& Machine::config() { return state_->config; }
const Config& Machine::config() const { return state_->config; }

}  // namespace testbed
