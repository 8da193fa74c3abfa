// Reading a document: lines into line records, UTF-8 into code page 437.
#include <algorithm>
#include <optional>

#include "cp437.hpp"
#include "dayview/generator.hpp"
#include "dayview/hex.hpp"

namespace dayview {
namespace {

// Decodes one UTF-8 character at text[pos]; gives its code point and moves
// pos on, or nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length;
    char32_t c;
    char32_t smallest;  // below it, the sequence is an overlong form
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - pos < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += length;
    return c;
}

std::string where(std::string_view file_name, std::size_t line, std::size_t column) {
    return std::string(file_name) + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

std::string utf8_to_cp437(std::string_view file_name, std::size_t line_number, std::string_view line) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t column = 1; pos < line.size(); ++column) {
        const std::size_t start = pos;
        const auto c = decode_utf8(line, pos);
        if (!c) {
            throw BuildError(where(file_name, line_number, column) + "not valid UTF-8 (byte " +
                             hex(static_cast<unsigned char>(line[start]), 2) + "h)");
        }
        const auto converted = cp437_from_unicode(*c);
        if (!converted) {
            const int digits = *c > 0xFFFFF ? 6 : *c > 0xFFFF ? 5 : 4;
            throw BuildError(where(file_name, line_number, column) + "U+" + hex(*c, digits) + " \"" +
                             std::string(line.substr(start, pos - start)) + "\" has no code page 437 form");
        }
        out += static_cast<char>(*converted);
    }
    return out;
}

}  // namespace

Encoding resolve_encoding(std::string_view text, Encoding encoding) {
    if (encoding != Encoding::automatic) return encoding;
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return Encoding::cp437;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        if (!decode_utf8(text, pos)) return Encoding::cp437;
    }
    return Encoding::utf8;
}

std::vector<std::string> read_document(std::string_view file_name, std::string_view text, Encoding encoding) {
    const bool utf8 = resolve_encoding(text, encoding) == Encoding::utf8;
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        } else if (end > start && text[end - 1] == '\r') {
            --end;
        }
        const std::string_view line = text.substr(start, end - start);
        std::string record = utf8 ? utf8_to_cp437(file_name, records.size() + 1, line) : std::string(line);
        records.push_back(record.empty() ? std::string(" ") : std::move(record));
        start = next;
    }
    return records;
}

}  // namespace dayview
