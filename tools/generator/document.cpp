// Reading a document: lines into line records, UTF-8 into code page 437.
#include <algorithm>
#include <array>
#include <optional>

#include "cp437.hpp"
#include "dayview/generator.hpp"
#include "dayview/hex.hpp"

namespace dayview {
namespace {

// Decodes one UTF-8 character at text[pos]; gives its code point and moves
// pos on, or nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos) {
    // The caller makes sure that pos is inside the text. The cast matters where char is signed:
    // bytes from 80h up would be negative and pass the ASCII test.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length;
    char32_t c;
    char32_t smallest;  // below it, the sequence is an overlong form
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The lead byte's high bits give the length and its low bits the first part of the code point.
    // For "ß", C3h 9Fh, the lead leaves 03h, and the loop below makes 03h << 6 | 1Fh = DFh.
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
        // A continuation byte with no lead before it, or a byte from F8h up.
        return std::nullopt;
    }
    if (text.size() - pos < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // C0h 80h, for example, decodes to 0, below the smallest value 80h for two bytes, and is
    // refused.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    // pos moves only on success, so after a failure it still marks the sequence's first byte.
    pos += length;
    return c;
}

std::string where(std::string_view file_name, std::size_t line, std::size_t column) {
    return std::string(file_name) + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A character as the messages quote it: U+00DF "ß".
std::string quoted(char32_t c, std::string_view utf8) {
    const int digits = c > 0xFFFFF ? 6 : c > 0xFFFF ? 5 : 4;
    return "U+" + hex(c, digits) + " \"" + std::string(utf8) + "\"";
}

// The marker a converted byte would act as, in the order the viewer tests
// them; ASCII bytes never reach here, as a marker there is the author's.
std::optional<int> marker_number(std::uint8_t byte, const Settings& settings) {
    // When two markers share a byte, find stops at the lower-numbered one.
    const std::array<std::uint8_t, 3> markers = {settings.mark1_char, settings.mark2_char, settings.mark3_char};
    const auto found = std::find(markers.begin(), markers.end(), byte);
    if (found == markers.end()) return std::nullopt;
    return static_cast<int>(found - markers.begin()) + 1;
}

std::string utf8_to_cp437(std::string_view file_name,
                          std::size_t line_number,
                          std::string_view line,
                          const Settings& settings) {
    std::string out;
    std::size_t pos = 0;
    // column counts characters while pos counts bytes, so the messages give the position a reader
    // would count. decode_utf8 does the advancing, and a failed decode leaves the loop by the
    // throw.
    for (std::size_t column = 1; pos < line.size(); ++column) {
        const std::size_t start = pos;
        const auto c = decode_utf8(line, pos);
        if (!c) {
            throw BuildError(where(file_name, line_number, column) + "not valid UTF-8 (byte " +
                             hex(static_cast<unsigned char>(line[start]), 2) + "h)");
        }
        const std::string_view character = line.substr(start, pos - start);
        const auto converted = cp437_from_unicode(*c);
        if (!converted) {
            throw BuildError(where(file_name, line_number, column) + quoted(*c, character) +
                             " has no code page 437 form");
        }
        // With the default settings, "ß" becomes E1h, which is mark2's byte, and the message
        // points to --mark2.
        if (const auto marker = *c >= 0x80 ? marker_number(*converted, settings) : std::nullopt) {
            const std::string option = "--mark" + std::to_string(*marker);
            throw BuildError(where(file_name, line_number, column) + quoted(*c, character) + " is code page 437 byte " +
                             hex(*converted, 2) + "h, the build's mark" + std::to_string(*marker) +
                             " marker byte, which would switch the colour instead of showing the character; use " +
                             option + " to choose another marker byte");
        }
        out += static_cast<char>(*converted);
    }
    return out;
}

}  // namespace

Encoding resolve_encoding(std::string_view text, Encoding encoding) {
    if (encoding != Encoding::automatic) return encoding;
    // Pure ASCII text gives the same bytes under either encoding, so it can skip the conversion.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return Encoding::cp437;
    }
    // One malformed sequence anywhere makes the whole text cp437. A code page 437 "ü", the byte
    // 81h, is such a case when it follows an ASCII letter.
    for (std::size_t pos = 0; pos < text.size();) {
        if (!decode_utf8(text, pos)) return Encoding::cp437;
    }
    return Encoding::utf8;
}

std::vector<std::string> read_document(std::string_view file_name,
                                       std::string_view text,
                                       Encoding encoding,
                                       const Settings& settings) {
    // Resolved while the byte-order mark is still there: its bytes are above 7Fh, so a file of
    // plain ASCII behind a mark counts as utf8. Read as cp437, the mark stays in the first record.
    const bool utf8 = resolve_encoding(text, encoding) == Encoding::utf8;
    // Some editors start a UTF-8 file with a byte-order mark; it is no text.
    if (utf8 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> records;
    std::size_t start = 0;
    // A final LF moves start to the text's end, so it adds no empty record; an empty text gives no
    // records at all.
    while (start < text.size()) {
        // Splitting before decoding cannot cut a character in two, because no byte of a multi-byte
        // UTF-8 sequence is 0Ah.
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        } else if (end > start && text[end - 1] == '\r') {
            --end;
        }
        const std::string_view line = text.substr(start, end - start);
        // Each line makes exactly one record, so the number of records so far plus one is the line
        // number for the messages.
        std::string record = utf8 ? utf8_to_cp437(file_name, records.size() + 1, line, settings) : std::string(line);
        records.push_back(record.empty() ? std::string(" ") : std::move(record));
        start = next;
    }
    return records;
}

}  // namespace dayview
