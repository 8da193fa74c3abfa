// DOS (int 21h): standard input from the key queue with DOS's Ctrl-C check,
// standard output to the console or a redirection, the printer, files in the
// run's folder with injectable faults, and termination.
#include "machine_state.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace testbed {

namespace {
constexpr uint8_t ctrl_c = 0x03;
constexpr uint16_t first_file_handle = 5;
constexpr uint16_t error_path_not_found = 3, error_too_many_files = 4, error_access_denied = 5,
                   error_invalid_handle = 6;
}  // namespace

void Machine::State::console_out(uint8_t ch) {
    if (config.stdout_redirected)
        stdout_bytes.push_back(char(ch));
    else
        teletype(ch);
}

// DOS's default Ctrl-C handling: "^C" and a line end on the console, then
// the program ends without running any code of its own.
bool Machine::State::break_check() {
    if (keys.empty() || keys.front() != ctrl_c) return false;
    keys.pop_front();
    for (const uint8_t ch : {uint8_t('^'), uint8_t('C'), uint8_t('\r'), uint8_t('\n')}) teletype(ch);
    close_files();
    stop(Stop::break_ended);
    return true;
}

// DOS writes the directory entry, and with it what the file holds for any
// other program, at the close.
void Machine::State::close_file(uint16_t handle) {
    const OpenFile& file = *files[handle];
    std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
    if (!out.write(file.bytes.data(), std::streamsize(file.bytes.size())))
        throw std::runtime_error("host write to the run's folder failed");
    files[handle].reset();
}

void Machine::State::close_files() {
    for (uint16_t handle = 0; handle < files.size(); ++handle)
        if (files[handle]) close_file(handle);
}

void Machine::State::note_files_open_at_idle() {
    for (const std::optional<OpenFile>& file : files)
        if (file && std::ranges::find(files_open_at_idle, file->name) == files_open_at_idle.end())
            files_open_at_idle.push_back(file->name);
}

void Machine::State::create_file() {
    const std::string asked = read_asciiz(linear(reg(UC_X86_REG_DS), reg(UC_X86_REG_DX)), 128);
    const auto fail = [this](uint16_t error) {
        set(UC_X86_REG_AX, error);
        set_carry(true);
    };
    if (config.create_fails) return fail(error_access_denied);
    // Files live in the current directory only; DOS stores names in upper case.
    if (asked.empty() || asked.find_first_of(":\\/") != std::string::npos) return fail(error_path_not_found);
    std::string name = asked;
    for (char& ch : name) ch = char(std::toupper(uint8_t(ch)));
    uint16_t handle = first_file_handle;
    while (handle < files.size() && files[handle]) ++handle;
    if (handle == files.size()) return fail(error_too_many_files);
    // The directory entry as the create leaves it: the file there, empty.
    if (!std::ofstream(folder / name, std::ios::binary | std::ios::trunc)) return fail(error_access_denied);
    files[handle] = OpenFile{name, {}};
    ++files_created;
    set(UC_X86_REG_AX, handle);
    set_carry(false);
}

void Machine::State::close_handle() {
    const uint16_t handle = reg(UC_X86_REG_BX);
    if (handle < first_file_handle) return set_carry(false);  // standard handles stay usable
    if (handle >= files.size() || !files[handle]) {
        set(UC_X86_REG_AX, error_invalid_handle);
        return set_carry(true);
    }
    close_file(handle);
    set_carry(false);
}

void Machine::State::write_handle() {
    const uint16_t handle = reg(UC_X86_REG_BX), count = reg(UC_X86_REG_CX);
    const uint32_t from = linear(reg(UC_X86_REG_DS), reg(UC_X86_REG_DX));
    if (handle == 3) {
        stop(Stop::unserved, "int 21h AH=40h on handle 3 (AUX) not served");
        return;
    }
    const bool is_file = handle >= first_file_handle;
    if (is_file && (handle >= files.size() || !files[handle])) {
        set(UC_X86_REG_AX, error_invalid_handle);
        return set_carry(true);
    }
    const unsigned nth = ++writes_per_handle[handle];
    uint16_t written = count;
    for (const WriteFault& fault : config.write_faults) {
        if (fault.handle != handle || fault.nth != nth) continue;
        if (fault.kind == WriteFault::Kind::fail) {
            set(UC_X86_REG_AX, fault.error);
            return set_carry(true);
        }
        written = std::min(fault.written, count);
    }
    std::string bytes;
    for (uint16_t i = 0; i < written; ++i) bytes.push_back(char(read8(from + i)));
    if (handle == 1)
        for (const char ch : bytes) console_out(uint8_t(ch));
    else if (handle == 0 || handle == 2)  // the console device itself
        for (const char ch : bytes) teletype(uint8_t(ch));
    else if (handle == 4)
        printer_bytes += bytes;
    else
        files[handle]->bytes += bytes;
    set(UC_X86_REG_AX, written);
    set_carry(false);
}

void Machine::State::int21() {
    const uint8_t ah = reg8(UC_X86_REG_AH);
    const auto wait_for_input = [this] {
        rewind_int();
        stop(Stop::idle);
    };
    switch (ah) {
        case 0x00:
            terminate(0);
            break;
        case 0x02: {
            if (break_check()) return;
            const uint8_t ch = reg8(UC_X86_REG_DL);
            if (ch == 0x07 && config.stdout_redirected) ++bells;  // the console counts its own
            console_out(ch);
            set8(UC_X86_REG_AL, ch);
            break;
        }
        case 0x07:
            if (keys.empty()) return wait_for_input();
            set8(UC_X86_REG_AL, keys.front());
            keys.pop_front();
            break;
        case 0x08:
            if (keys.empty()) return wait_for_input();
            if (break_check()) return;
            set8(UC_X86_REG_AL, keys.front());
            keys.pop_front();
            break;
        case 0x0B:
            if (break_check()) return;
            if (!keys.empty()) {
                set8(UC_X86_REG_AL, 0xFF);
            } else if (mouse_pending() && mouse_called_since_status) {
                // Let the program reach the mouse; if it polls again without
                // asking the driver, it is waiting for a key after all.
                mouse_called_since_status = false;
                set8(UC_X86_REG_AL, 0x00);
            } else {
                return wait_for_input();
            }
            break;
        case 0x35: {
            const uint32_t vector = uint32_t(reg8(UC_X86_REG_AL)) * 4;
            set(UC_X86_REG_BX, uint16_t(read8(vector) | read8(vector + 1) << 8));
            set(UC_X86_REG_ES, uint16_t(read8(vector + 2) | read8(vector + 3) << 8));
            break;
        }
        case 0x3C:
            create_file();
            break;
        case 0x3E:
            close_handle();
            break;
        case 0x40:
            write_handle();
            break;
        case 0x4C:
            terminate(reg8(UC_X86_REG_AL));
            break;
        default:
            stop(Stop::unserved, ah_name("21h") + " not served");
    }
}

}  // namespace testbed
