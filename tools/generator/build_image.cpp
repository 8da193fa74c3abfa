// Writing a build: MZ header, the viewer's image with its settings block
// filled in, then the line records.
#include <algorithm>

#include "dayview/generator.hpp"
#include "mz_header.hpp"

namespace dayview {
namespace {

// Every field lies inside the block and no two overlap, so the reader can
// tell the viewer's own bytes from the fields.
constexpr bool settings_fields_fit() {
    for (const SettingsField& field : kSettingsFields) {
        if (field.offset < kSettingsOffset || field.offset + field.width > kViewerCodeOffset) return false;
        for (const SettingsField& other : kSettingsFields) {
            const bool apart = other.offset >= field.offset + field.width || field.offset >= other.offset + other.width;
            if (&other != &field && !apart) return false;
        }
    }
    return true;
}
static_assert(settings_fields_fit());

void put_field(std::span<std::uint8_t> image,
               const SettingsField& field,
               const Settings& settings,
               std::uint16_t line_count) {
    const auto at = image.subspan(field.offset, field.width);
    switch (field.form) {
        case FieldForm::count:
            at[0] = static_cast<std::uint8_t>(line_count);
            at[1] = static_cast<std::uint8_t>(line_count >> 8);
            break;
        case FieldForm::marker:
            at[1] = settings.*field.character;
            [[fallthrough]];
        case FieldForm::attr:
            at[0] = settings.*field.attr;
            break;
        case FieldForm::name: {
            // Name, then NUL up to the field's end (a name as long as the
            // field leaves none).
            const auto name = std::string_view(settings.doc_file_name).substr(0, field.width);
            std::fill(at.begin(), at.end(), 0);
            std::copy(name.begin(), name.end(), at.begin());
            break;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> assemble_build(std::span<const std::string> records,
                                         const Settings& settings,
                                         std::span<const std::uint8_t> viewer) {
    if (viewer.size() < kViewerCodeOffset) {
        throw std::invalid_argument("a viewer image holds at least the jump and the settings block");
    }
    // The header comes first: leave room for it, lay out the image behind it.
    std::size_t file_size = kMzHeaderSize + viewer.size();
    for (const std::string& record : records) file_size += 1 + record.size();
    std::vector<std::uint8_t> file(file_size);
    std::copy(viewer.begin(), viewer.end(), file.begin() + kMzHeaderSize);
    const auto image = std::span(file).subspan(kMzHeaderSize);
    const auto line_count = static_cast<std::uint16_t>(records.size());
    for (const SettingsField& field : kSettingsFields) put_field(image, field, settings, line_count);
    auto place = image.begin() + static_cast<std::ptrdiff_t>(viewer.size());
    for (const std::string& record : records) {
        *place++ = static_cast<std::uint8_t>(record.size());
        place = std::copy(record.begin(), record.end(), place);
    }
    const auto header = mz_header(image.size());
    std::copy(header.begin(), header.end(), file.begin());
    return file;
}

}  // namespace dayview
