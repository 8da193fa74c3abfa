// Reading a build back: the header must be the one the writer makes, and the
// image the viewer's own bytes with a settings block and records.
#include <algorithm>

#include "dayview/generator.hpp"
#include "mz_header.hpp"

namespace dayview {
namespace {

[[noreturn]] void not_a_build(const std::string& why) { throw BuildError("not a dayview build: " + why); }

// The offset counts from the image's first byte, not the file's. Bytes of the settings block
// outside the fields, such as 0Dh to 1Eh, give false and so must match the viewer.
bool written_by_a_field(std::size_t offset) {
    return std::any_of(kSettingsFields.begin(), kSettingsFields.end(), [&](const SettingsField& field) {
        return offset >= field.offset && offset < field.offset + field.width;
    });
}

// The image bytes the generator never writes: they must be the viewer's.
bool viewer_bytes_match(std::span<const std::uint8_t> image, std::span<const std::uint8_t> viewer) {
    // Indexes the image by the viewer's size, so the caller must first make sure that the image is
    // at least that long.
    for (std::size_t offset = 0; offset < viewer.size(); ++offset) {
        if (image[offset] != viewer[offset] && !written_by_a_field(offset)) return false;
    }
    return true;
}

// The inverse of put_field in the writer: a change to the layout of a form must be made in both.
void get_field(std::span<const std::uint8_t> image, const SettingsField& field, BuildInfo& info) {
    const auto at = image.subspan(field.offset, field.width);
    switch (field.form) {
        case FieldForm::count:
            info.line_count = static_cast<std::uint16_t>(at[0] | at[1] << 8);
            break;
        case FieldForm::marker:
            info.settings.*field.character = at[1];
            [[fallthrough]];
        case FieldForm::attr:
            info.settings.*field.attr = at[0];
            break;
        case FieldForm::name:
            // A name that fills all 10 bytes has no NUL; find then gives the field's end and the
            // whole field is taken.
            info.settings.doc_file_name.assign(at.begin(), std::find(at.begin(), at.end(), 0));
            break;
    }
}

}  // namespace

BuildInfo read_build_info(std::span<const std::uint8_t> file, std::span<const std::uint8_t> viewer) {
    // Must come first: the header and viewer comparisons below read these bytes without further
    // checks.
    if (file.size() < kMzHeaderSize + viewer.size()) not_a_build("too short");
    const auto image = file.subspan(kMzHeaderSize);
    const auto header = mz_header(image.size());
    // Tested apart from the rest of the header so that a file of another kind gets the plainer
    // message.
    if (!std::equal(header.begin(), header.begin() + 2, file.begin())) not_a_build("no MZ signature");
    if (!std::equal(header.begin(), header.end(), file.begin())) {
        not_a_build("its MZ header is not the one dayview-build writes");
    }
    if (!viewer_bytes_match(image, viewer)) {
        not_a_build("its code is not this dayview-build's viewer");
    }

    BuildInfo info;
    for (const SettingsField& field : kSettingsFields) get_field(image, field, info);
    info.image_size = image.size();
    info.document_start = viewer.size();

    std::size_t place = info.document_start;
    for (std::size_t n = 0; n < info.line_count; ++n) {
        if (place >= image.size()) not_a_build("its records end before line " + std::to_string(n + 1));
        const std::size_t length = image[place];
        // place is below the image size here, so the subtraction cannot wrap. With 100 bytes and
        // place 95, 4 bytes follow the length byte: length 4 passes, 5 is refused.
        if (image.size() - place - 1 < length) not_a_build("record " + std::to_string(n + 1) + " runs past the image");
        info.records.emplace_back(image.begin() + place + 1, image.begin() + place + 1 + length);
        place += 1 + length;
    }
    // The line count and the record lengths must use up the image exactly; with a count of 0 the
    // image must end where the viewer does.
    if (place != image.size()) not_a_build("bytes follow its last record");
    return info;
}

}  // namespace dayview
