// The limits a build must keep so the viewer can show it.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "dayview/generator.hpp"

namespace dayview {
namespace {

// DOS takes these bases as devices whatever the extension: a clone file
// named so would go to the device, not into a file.
constexpr std::array<std::string_view, 23> kDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",  "COM8",
    "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CLOCK$"};

// Characters DOS allows in a file name besides letters and digits.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

// Takes ASCII letters and digits plus the listed marks, so a point, blank, colon, backslash, "*"
// or "?" fails here. The cast matters because std::isalnum is undefined for a negative char.
bool is_name_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || kNamePunctuation.find(c) != std::string_view::npos;
}

// The empty test is needed because std::all_of is true for an empty range.
bool is_name_part(std::string_view part, std::size_t most) {
    return !part.empty() && part.size() <= most && std::all_of(part.begin(), part.end(), is_name_character);
}

// The lambda takes unsigned char, so std::toupper never gets a negative value. The length stays
// the same, which normalize_clone_name relies on when it cuts the base out of the result.
std::string upper_case(std::string_view text) {
    std::string upper(text);
    std::transform(
        upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::size_t tab_count(std::string_view record) {
    return static_cast<std::size_t>(std::count(record.begin(), record.end(), '\t'));
}

// Expects a line number counted from 1, so callers add 1 to a record index.
std::string at_line(std::string_view file_name, std::size_t line) {
    return std::string(file_name) + ": line " + std::to_string(line) + ": ";
}

}  // namespace

// Returns the name in upper case or throws BuildError with the reason; there is no partial repair
// of a bad name.
std::string normalize_clone_name(std::string_view name) {
    const std::string refused = "clone name \"" + std::string(name) + "\" refused: ";
    if (name.size() > kMaxCloneName) {
        throw BuildError(refused + "it has " + std::to_string(name.size()) + " characters; the build holds at most " +
                         std::to_string(kMaxCloneName));
    }
    // Splits at the first point. In "A.B.C" the extension becomes "B.C", refused for its second
    // point, and "README." is refused for an empty extension. Without a point, substr takes the
    // whole name as the base.
    const std::size_t point = name.find('.');
    const std::string_view base = name.substr(0, point);
    const std::string_view extension = point == std::string_view::npos ? std::string_view() : name.substr(point + 1);
    if (!is_name_part(base, 8) || (point != std::string_view::npos && !is_name_part(extension, 3))) {
        throw BuildError(refused +
                         "a plain DOS name is 1 to 8 characters, optionally a point and 1 to 3 more, "
                         "of letters, digits and " +
                         std::string(kNamePunctuation) + " (no drive, directory, wildcard or blank)");
    }
    // The table is in upper case, so the comparison comes after the conversion. Only the base is
    // compared: "con.txt" gives "CON" and is refused.
    const std::string upper = upper_case(name);
    const std::string_view upper_base = std::string_view(upper).substr(0, base.size());
    if (std::find(kDeviceNames.begin(), kDeviceNames.end(), upper_base) != kDeviceNames.end()) {
        throw BuildError(refused + std::string(upper_base) + " is a DOS device name");
    }
    return upper;
}

// Derives the name from the output file: "out/readme.com" gives "README.TXT". stem() drops only
// the last extension, so "a.b.com" becomes "A.B.TXT" and is refused.
std::string clone_name_for_output(std::string_view output_path) {
    const std::string base = std::filesystem::path(output_path).stem().string();
    try {
        return normalize_clone_name(upper_case(base) + ".TXT");
    } catch (const BuildError& error) {
        // The user never typed this name, so the message also says where it came from and how to
        // replace it.
        throw BuildError(std::string(error.what()) +
                         "; it is the output's base name with .TXT: give one with --clone-name");
    }
}

// Throws BuildError at the first broken limit. Lines that are merely too wide for the screen come
// back as warnings in line order. The viewer counts only by its size.
std::vector<Warning> validate(std::string_view file_name,
                              std::span<const std::string> records,
                              const Settings& settings,
                              std::span<const std::uint8_t> viewer) {
    // Called only for its exception; the normalized name is dropped.
    normalize_clone_name(settings.doc_file_name);
    if (records.empty()) {
        throw BuildError(std::string(file_name) + ": the document has no line; a build needs 1 to " +
                         std::to_string(kMaxLines) + " lines");
    }
    if (records.size() > kMaxLines) {
        throw BuildError(at_line(file_name, kMaxLines + 1) + "more than " + std::to_string(kMaxLines) +
                         " lines; the viewer pages through at most " + std::to_string(kMaxLines) +
                         " (256 pages of 24 lines)");
    }
    // The image is the viewer followed by the records, so the sum starts at the viewer's size. At
    // least one record exists by now, so the limit below is tested at least once.
    std::size_t image_size = viewer.size();
    std::vector<Warning> warnings;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view record = records[i];
        const std::size_t line = i + 1;
        if (record.empty())
            throw BuildError(at_line(file_name, line) + "an empty record; a line holds at least 1 byte");
        const std::size_t tabs = tab_count(record);
        // A TAB already counts once in size(), so only the extra cells are added: 10 bytes with 2
        // TABs make 10 + 7 * 2 = 24.
        const std::size_t expanded = record.size() + (kTabExpansion - 1) * tabs;
        if (expanded > kMaxExpandedLength) {
            const std::string size = tabs == 0 ? std::to_string(record.size()) + " bytes"
                                               : std::to_string(expanded) + " bytes with its " + std::to_string(tabs) +
                                                     (tabs == 1 ? " TAB" : " TABs") + " expanded to 8 blanks each";
            throw BuildError(at_line(file_name, line) + size + "; a line holds at most " +
                             std::to_string(kMaxExpandedLength) + " bytes");
        }
        // The extra 1 is the record's length byte. TABs are stored unexpanded, so the raw size
        // counts here, not the expanded one.
        image_size += 1 + record.size();
        if (image_size > kImageLimit) {
            throw BuildError(at_line(file_name, line) + "the image grows past " + std::to_string(kImageLimit) +
                             " bytes, the most that leaves " + std::to_string(kStackReserve) +
                             " bytes for the stack below FFFEh");
        }
        // Exactly 80 cells fit and pass silently; 82 cells warn that the last 2 spill.
        if (expanded > kScreenColumns) {
            // The viewer does not stop at column 80: the rest goes on into
            // the next row, and the next line is drawn over its start.
            const std::size_t spilled = expanded - kScreenColumns;
            warnings.push_back(
                {line,
                 at_line(file_name, line) + std::to_string(expanded) + " cells wide (a TAB counts 8); the screen has " +
                     std::to_string(kScreenColumns) + " columns, so " +
                     (spilled == 1 ? "the last cell spills" : "the last " + std::to_string(spilled) + " cells spill") +
                     " onto the start of the next row, partly hidden under the next line (on a "
                     "page's bottom row, over the status line)"});
        }
    }
    return warnings;
}

}  // namespace dayview
