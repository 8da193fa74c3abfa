// Loading an MZ program as DOS does: the program segment prefix with its
// command tail, the load image behind it, the registers from the header.
#include "machine_state.h"

#include <stdexcept>
#include <vector>

namespace testbed {

namespace {

// Reads a little-endian word, so the bytes 34h 12h give 1234h. Nothing checks the offset here:
// load compares the file's size with 1Ch first, which covers its highest read, the word at 16h.
uint16_t word_at(std::span<const uint8_t> bytes, std::size_t offset) {
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error("not a loadable program: " + why); }

constexpr uint16_t top_of_memory = 0xA000;  // 640 KB of conventional memory

}  // namespace

void Machine::load(std::span<const uint8_t> exe, std::string_view tail) {
    auto& s = *state_;
    // The flag is set only at the end of load, and every refusal comes before the first write to
    // memory, so a refused program leaves the machine as it was and another may be loaded.
    if (s.loaded) throw std::logic_error("Machine::load called twice");
    if (exe.size() < 0x1C) refuse("shorter than an MZ header");
    if (!(exe[0] == 'M' && exe[1] == 'Z')) refuse("no MZ signature");
    const uint16_t last_page = word_at(exe, 2), pages = word_at(exe, 4);
    const uint16_t relocations = word_at(exe, 6), header_paragraphs = word_at(exe, 8);
    const uint16_t min_alloc = word_at(exe, 0x0A);
    const uint16_t ss = word_at(exe, 0x0E), sp = word_at(exe, 0x10);
    const uint16_t ip = word_at(exe, 0x14), cs = word_at(exe, 0x16);
    if (relocations != 0) refuse(std::to_string(relocations) + " relocation entries (the virtual PC applies none)");
    if (last_page >= 512) refuse("last page byte count " + std::to_string(last_page) + " over 511");
    if (pages == 0) refuse("page count 0");
    // The page count includes the last page, and a last page count of 0 means that page is full.
    // With 3 pages, a count of 100 gives 2 * 512 + 100 = 1124 bytes and a count of 0 gives 1536.
    const std::size_t file_size = std::size_t(pages - 1) * 512 + (last_page ? last_page : 512);
    if (file_size > exe.size())
        refuse("header gives " + std::to_string(file_size) + " bytes, the file has " + std::to_string(exe.size()));
    const std::size_t header_size = std::size_t(header_paragraphs) * 16;
    // Two paragraphs (32 bytes) is the smallest header that passes, as one paragraph is shorter
    // than the 28 bytes read above.
    if (header_size < 0x1C || header_size > file_size)
        refuse("header size of " + std::to_string(header_paragraphs) + " paragraphs");
    const std::size_t image_size = file_size - header_size;
    const uint16_t load_segment = psp_segment + 0x10;
    const std::size_t needed = image_size + std::size_t(min_alloc) * 16;
    if (linear(load_segment, 0) + needed > linear(top_of_memory, 0))
        refuse("image and minimum allocation (" + std::to_string(needed) + " bytes) do not fit below A000h");
    // With 126 characters the tail fills 81h to FEh and its CR lands on FFh, the last byte before
    // the load image.
    if (tail.size() > 126) refuse("command tail longer than 126 characters");

    // Program segment prefix: int 20h at 0, the top of memory at 2, the tail
    // at 80h with its length and closing CR.
    const uint32_t psp = linear(psp_segment, 0);
    s.write8(psp + 0, 0xCD);
    s.write8(psp + 1, 0x20);
    s.write8(psp + 2, uint8_t(top_of_memory));
    s.write8(psp + 3, uint8_t(top_of_memory >> 8));
    s.write8(psp + 0x80, uint8_t(tail.size()));
    for (std::size_t i = 0; i < tail.size(); ++i) s.write8(psp + 0x81 + uint32_t(i), uint8_t(tail[i]));
    s.write8(psp + 0x81 + uint32_t(tail.size()), 0x0D);
    uc_mem_write(s.uc, linear(load_segment, 0), exe.data() + header_size, image_size);
    // DOS clears nothing behind the image: an earlier program's bytes lie
    // there up to the top of the segment.
    const std::vector<uint8_t>& left = s.config.leftovers;
    // Leftovers fill only up to 64 KB from the prefix. An image reaching that far leaves nothing
    // to fill, and the test on the next line also keeps top - behind from wrapping below zero.
    const uint32_t behind = linear(load_segment, 0) + uint32_t(image_size), top = linear(psp_segment, 0) + 0x10000;
    if (!left.empty() && behind < top) {
        std::vector<uint8_t> bytes(top - behind);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = left[i % left.size()];
        uc_mem_write(s.uc, behind, bytes.data(), bytes.size());
    }

    // CS and SS in the header count from the load segment, and the sum wraps at 16 bits: a header
    // CS of FFF0h gives the segment of the prefix itself.
    s.set(UC_X86_REG_CS, uint16_t(load_segment + cs));
    s.set(UC_X86_REG_IP, ip);
    s.set(UC_X86_REG_SS, uint16_t(load_segment + ss));
    s.set(UC_X86_REG_SP, sp);
    s.set(UC_X86_REG_DS, psp_segment);
    s.set(UC_X86_REG_ES, psp_segment);
    // Written as 32-bit registers, so the upper halves are cleared as well.
    for (const int id : {UC_X86_REG_EAX,
                         UC_X86_REG_EBX,
                         UC_X86_REG_ECX,
                         UC_X86_REG_EDX,
                         UC_X86_REG_ESI,
                         UC_X86_REG_EDI,
                         UC_X86_REG_EBP}) {
        const uint32_t zero = 0;
        uc_reg_write(s.uc, id, &zero);
    }
    const uint32_t flags = 0x0202;  // interrupts on, direction up
    uc_reg_write(s.uc, UC_X86_REG_EFLAGS, &flags);
    s.set(UC_X86_REG_FS, 0);
    s.set(UC_X86_REG_GS, 0);
    s.lowest_sp = sp;
    s.loaded = true;
}

}  // namespace testbed
