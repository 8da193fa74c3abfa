# Writes OUTPUT, a C++ source holding the bytes of INPUT (the viewer's load
# image) behind dayview::embedded_viewer(). The generator appends record 1 at
# the image's end, so that end must be where the viewer's code looks for it:
# its linker symbol document_start in SYMBOLS.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
file(STRINGS ${SYMBOLS} start_line REGEX "^document_start ")
if(NOT start_line MATCHES "^document_start ([0-9a-fA-F]+)$")
  message(FATAL_ERROR "${SYMBOLS} names no document_start")
endif()
math(EXPR document_start "0x${CMAKE_MATCH_1} - 0x100")
if(NOT size EQUAL document_start)
  message(FATAL_ERROR "${INPUT} is ${size} bytes but the viewer's document_start is image offset ${document_start}")
endif()
# The entry jump and the 39-byte settings block come first.
if(size LESS 42)
  message(FATAL_ERROR "${INPUT} is ${size} bytes, too short for the entry jump and the settings block")
endif()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line keeps the generated file readable.
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.
#include \"dayview/generator.hpp\"

namespace dayview {
namespace {
constexpr std::uint8_t kViewerImage[] = {
    ${bytes}
};
}  // namespace

std::span<const std::uint8_t> embedded_viewer() { return kViewerImage; }

}  // namespace dayview
")
