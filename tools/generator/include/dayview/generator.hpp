// The generator's library: turns a document and its settings into a dayview
// build (an MZ executable), and reads a build back. The command
// `dayview-build` is a thin shell over it; tests link it to make fixture
// builds in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dayview {

// Where things lie in the load image (offsets from the image's first byte;
// the program sees them 100h higher, behind the program segment prefix).
inline constexpr std::size_t kImageBase = 0x100;
inline constexpr std::size_t kSettingsOffset = 0x03;
inline constexpr std::size_t kSettingsSize = 39;
// First byte behind the settings block: where the viewer's code begins.
inline constexpr std::size_t kViewerCodeOffset = kSettingsOffset + kSettingsSize;

inline constexpr std::size_t kMzHeaderSize = 0x40;

// Limits of a document the viewer can show.
inline constexpr std::size_t kMaxLines = 6144;
// The viewer's tab_buffer. A record's length byte would allow 254, but no
// record that long fits the buffer once its TABs are expanded.
inline constexpr std::size_t kMaxExpandedLength = 128;
inline constexpr std::size_t kTabExpansion = 8;
inline constexpr std::size_t kScreenColumns = 80;
// The stack starts at FFFEh and grows down towards the document's end; keep
// this much room for it. The image may grow up to the limit.
inline constexpr std::size_t kStackTop = 0xFFFE;
inline constexpr std::size_t kStackReserve = 4096;
inline constexpr std::size_t kImageLimit = kStackTop - kStackReserve - kImageBase;

// The build settings, each defaulting to the February set's value.
// Attributes are PC text attributes (background high nibble).
struct Settings {
    std::uint8_t text_attr = 0x1F;
    std::uint8_t status_attr = 0x4E;
    std::uint8_t mark1_attr = 0x20;
    std::uint8_t mark1_char = 0xE0;
    std::uint8_t mark2_attr = 0x50;
    std::uint8_t mark2_char = 0xE1;
    std::uint8_t mark3_attr = 0x07;
    std::uint8_t mark3_char = 0xE2;
    std::string doc_file_name = "FEB01.TXT";

    bool operator==(const Settings&) const = default;
};

// What a field of the settings block holds, which also says how --info
// prints it.
enum class FieldForm {
    count,   // the line count, 16 bits little-endian, from the records; decimal
    attr,    // one attribute byte; two hex digits: 1F
    marker,  // a marker's attribute, then its byte; printed byte first: E0:20
    name,    // the clone name, ASCIIZ, NUL up to the field's end
};

// One field of the settings block. The defaults are Settings{}'s.
struct SettingsField {
    std::string_view label;  // as --info prints it
    std::size_t offset;      // image offset
    std::size_t width;       // bytes
    FieldForm form;
    std::uint8_t Settings::*attr = nullptr;       // attr and marker
    std::uint8_t Settings::*character = nullptr;  // marker
};

inline constexpr SettingsField kCloneNameField = {"clone name", 0x1F, 10, FieldForm::name};
// The longest clone name: the field holds its NUL too.
inline constexpr std::size_t kMaxCloneName = kCloneNameField.width - 1;

// The settings block as the generator writes and reads it, in the order
// --info lists it. Bytes of the block that no field covers are the viewer's
// own and stay as it carries them.
inline constexpr std::array<SettingsField, 7> kSettingsFields = {{
    kCloneNameField,
    {"text attr", 0x05, 1, FieldForm::attr, &Settings::text_attr},
    {"status attr", 0x06, 1, FieldForm::attr, &Settings::status_attr},
    {"mark1", 0x07, 2, FieldForm::marker, &Settings::mark1_attr, &Settings::mark1_char},
    {"mark2", 0x09, 2, FieldForm::marker, &Settings::mark2_attr, &Settings::mark2_char},
    {"mark3", 0x0B, 2, FieldForm::marker, &Settings::mark3_attr, &Settings::mark3_char},
    {"lines", 0x03, 2, FieldForm::count},
}};

// How a document's bytes are read: `automatic` takes a file that is valid
// UTF-8 and holds a byte of 80h or above as utf8, any other as cp437.
enum class Encoding { automatic, cp437, utf8 };

// A refusal: the message names the file, the line and the limit broken.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Something a user should know that does not stop the build.
struct Warning {
    std::size_t line;     // 1-based
    std::string message;  // complete, naming the file and the line
};

// The viewer image carried inside the generator: offset 0 up to the
// document's start, settings block holding its default values.
std::span<const std::uint8_t> embedded_viewer();

// The encoding `automatic` stands for in this text; cp437 and utf8 stand
// for themselves.
Encoding resolve_encoding(std::string_view text, Encoding encoding);

// Splits a document into line records: lines end at LF, a CR right before
// the LF is dropped, an empty line becomes a single blank; every other byte
// passes through. Read as utf8, a byte-order mark at the start is dropped and
// the text is converted to code page 437 first; bad UTF-8, a character
// without a code page 437 form, or a non-ASCII character whose byte is one of
// the settings' marker bytes (it would switch the colour, not show) throws a
// BuildError naming the file, the line and the column.
std::vector<std::string> read_document(std::string_view file_name,
                                       std::string_view text,
                                       Encoding encoding,
                                       const Settings& settings = {});

// Checks the records and settings against the viewer's limits; throws the
// first BuildError found and returns the warnings (lines wider than the
// screen: a TAB counts 8 cells, every other byte 1).
std::vector<Warning> validate(std::string_view file_name,
                              std::span<const std::string> records,
                              const Settings& settings,
                              std::span<const std::uint8_t> viewer = embedded_viewer());

// Upper-cases a clone name the way DOS would store it; throws a BuildError
// when it is not a plain 8.3 name of at most 9 characters (no drive, no
// directory, no wildcard, no device name).
std::string normalize_clone_name(std::string_view name);

// The clone name a build gets when none is given: the base name of its
// output file with .TXT, upper-cased. Throws a BuildError that points to
// --clone-name when normalize_clone_name refuses it.
std::string clone_name_for_output(std::string_view output_path);

// The complete MZ file for these records. Checks neither records nor
// settings: tests use it for builds outside the limits (e.g. a record of
// length 0). A record's length byte is the low 8 bits of its size; a name
// is cut to the field's 10 bytes.
std::vector<std::uint8_t> assemble_build(std::span<const std::string> records,
                                         const Settings& settings,
                                         std::span<const std::uint8_t> viewer = embedded_viewer());

struct BuildInfo {
    Settings settings;
    std::uint16_t line_count = 0;
    std::size_t image_size = 0;
    std::size_t document_start = 0;  // image offset of record 1
    std::vector<std::string> records;
};

// Parses a build back; throws a BuildError when the bytes are not a build of
// this viewer.
BuildInfo read_build_info(std::span<const std::uint8_t> file, std::span<const std::uint8_t> viewer = embedded_viewer());

}  // namespace dayview
