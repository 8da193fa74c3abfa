// Code page 437, the PC's character set, as seen from Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace dayview {

// The code page 437 byte that shows this character. U+0000-U+001F and U+007F
// give their own byte: the document's control bytes (TAB, NUL) pass through
// as they are, never as the glyphs the PC draws for them.
std::optional<std::uint8_t> cp437_from_unicode(char32_t c);

}  // namespace dayview
