// Reading a build back: the header must be the one the writer makes, and the
// image the viewer's own bytes with a settings block and records.
#include <algorithm>

#include "dayview/generator.hpp"
#include "mz_header.hpp"

namespace dayview {
namespace {

[[noreturn]] void not_a_build(const std::string& why) { throw BuildError("not a dayview build: " + why); }

// The image bytes the generator never writes: they must be the viewer's.
bool viewer_bytes_match(std::span<const std::uint8_t> image, std::span<const std::uint8_t> viewer) {
    const auto same = [&](std::size_t from, std::size_t to) {
        return std::equal(viewer.begin() + from, viewer.begin() + to, image.begin() + from);
    };
    return same(0, kSettingsOffset) && same(kMark3CharOffset + 1, kDocFileNameOffset) &&
           same(kDocFileNameOffset + kDocFileNameSize, viewer.size());
}

}  // namespace

BuildInfo read_build_info(std::span<const std::uint8_t> file, std::span<const std::uint8_t> viewer) {
    if (file.size() < kMzHeaderSize + viewer.size()) not_a_build("too short");
    const auto image = file.subspan(kMzHeaderSize);
    const auto header = mz_header(image.size());
    if (!std::equal(header.begin(), header.begin() + 2, file.begin())) not_a_build("no MZ signature");
    if (!std::equal(header.begin(), header.end(), file.begin())) {
        not_a_build("its MZ header is not the one dayview-build writes");
    }
    if (!viewer_bytes_match(image, viewer)) {
        not_a_build("its code is not this dayview-build's viewer");
    }

    BuildInfo info;
    const auto byte = [&](std::size_t offset) { return image[offset]; };
    info.line_count = static_cast<std::uint16_t>(byte(kLineCountOffset) | byte(kLineCountOffset + 1) << 8);
    info.settings.text_attr = byte(kTextAttrOffset);
    info.settings.status_attr = byte(kStatusAttrOffset);
    info.settings.mark1_attr = byte(kMark1AttrOffset);
    info.settings.mark1_char = byte(kMark1CharOffset);
    info.settings.mark2_attr = byte(kMark2AttrOffset);
    info.settings.mark2_char = byte(kMark2CharOffset);
    info.settings.mark3_attr = byte(kMark3AttrOffset);
    info.settings.mark3_char = byte(kMark3CharOffset);
    const auto name = image.subspan(kDocFileNameOffset, kDocFileNameSize);
    info.settings.doc_file_name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    info.image_size = image.size();
    info.document_start = viewer.size();

    std::size_t place = info.document_start;
    for (std::size_t n = 0; n < info.line_count; ++n) {
        if (place >= image.size()) not_a_build("its records end before line " + std::to_string(n + 1));
        const std::size_t length = image[place];
        if (image.size() - place - 1 < length) not_a_build("record " + std::to_string(n + 1) + " runs past the image");
        info.records.emplace_back(image.begin() + place + 1, image.begin() + place + 1 + length);
        place += 1 + length;
    }
    if (place != image.size()) not_a_build("bytes follow its last record");
    return info;
}

}  // namespace dayview
