// Writing a build: MZ header, the viewer's image with its settings block
// filled in, then the line records.
#include <algorithm>

#include "dayview/generator.hpp"
#include "mz_header.hpp"

namespace dayview {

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
    image[kLineCountOffset] = static_cast<std::uint8_t>(line_count);
    image[kLineCountOffset + 1] = static_cast<std::uint8_t>(line_count >> 8);
    image[kTextAttrOffset] = settings.text_attr;
    image[kStatusAttrOffset] = settings.status_attr;
    image[kMark1AttrOffset] = settings.mark1_attr;
    image[kMark1CharOffset] = settings.mark1_char;
    image[kMark2AttrOffset] = settings.mark2_attr;
    image[kMark2CharOffset] = settings.mark2_char;
    image[kMark3AttrOffset] = settings.mark3_attr;
    image[kMark3CharOffset] = settings.mark3_char;
    // Name, then NUL up to the field's end (a 10-character name leaves none).
    const auto name = std::string_view(settings.doc_file_name).substr(0, kDocFileNameSize);
    std::fill_n(image.begin() + kDocFileNameOffset, kDocFileNameSize, 0);
    std::copy(name.begin(), name.end(), image.begin() + kDocFileNameOffset);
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
