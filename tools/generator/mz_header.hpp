// The MZ header of a build: one fixed shape, so the writer and the reader
// share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dayview/generator.hpp"

namespace dayview {

// Word offsets within the header.
enum MzField : std::size_t {
    kMzSignature = 0x00,
    kMzLastPageBytes = 0x02,
    kMzPages = 0x04,
    kMzRelocations = 0x06,
    kMzHeaderParagraphs = 0x08,
    kMzMinAlloc = 0x0A,
    kMzMaxAlloc = 0x0C,
    kMzSS = 0x0E,
    kMzSP = 0x10,
    kMzChecksum = 0x12,
    kMzIP = 0x14,
    kMzCS = 0x16,
    kMzRelocationTable = 0x18,
    kMzOverlay = 0x1A,
};

// The header for an image of this size: the program runs in one 64 KB
// segment that starts at its program segment prefix (FFF0h = load segment
// minus 10h paragraphs), the image at offset 100h, the stack at FFFEh.
inline std::array<std::uint8_t, kMzHeaderSize> mz_header(std::size_t image_size) {
    std::array<std::uint8_t, kMzHeaderSize> header{};
    const auto put = [&](std::size_t offset, std::uint16_t value) {
        header[offset] = static_cast<std::uint8_t>(value);
        header[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    const std::size_t file_size = kMzHeaderSize + image_size;
    put(kMzSignature, 0x5A4D);  // "MZ"
    put(kMzLastPageBytes, static_cast<std::uint16_t>(file_size % 512));
    put(kMzPages, static_cast<std::uint16_t>((file_size + 511) / 512));
    put(kMzRelocations, 0);
    put(kMzHeaderParagraphs, kMzHeaderSize / 16);
    // Image plus minimum allocation make the whole 64 KB segment.
    put(kMzMinAlloc, static_cast<std::uint16_t>(0x1000 - (image_size + 15) / 16));
    put(kMzMaxAlloc, 0xFFFF);
    put(kMzSS, 0xFFF0);
    put(kMzSP, 0xFFFE);
    put(kMzChecksum, 0);
    put(kMzIP, 0x0100);
    put(kMzCS, 0xFFF0);
    put(kMzRelocationTable, kMzHeaderSize);
    put(kMzOverlay, 0);
    return header;
}

}  // namespace dayview
