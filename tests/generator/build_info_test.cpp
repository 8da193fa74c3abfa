// Reading a build back, and telling a build from other files.
#include <functional>

#include "dayview/generator.hpp"
#include "fake_viewer.hpp"

namespace dayview::test {
namespace {

using namespace std::string_literals;

// A heading with its NUL, a TAB, marker bytes, a record of length 0, a blank.
const std::vector<std::string> kRecords = {"\t \0Genesis   1"s, "\t\0x"s, "\xE0marked\xE0"s, ""s, " "s};

// The records lie directly behind the viewer, so the document starts at the viewer's size, and the
// image is the file without its 40h bytes of header.
TEST(BuildInfo, RoundTripsSettingsRecordsAndLayout) {
    const auto viewer = fake_viewer(300);
    Settings settings;
    // These values differ from the defaults, so a reader that returned default settings would not
    // pass.
    settings.text_attr = 0x07;
    settings.mark2_char = 0xB0;
    settings.mark3_attr = 0x70;
    settings.doc_file_name = "DAY.DOC";
    const auto file = assemble_build(kRecords, settings, viewer);

    const BuildInfo info = read_build_info(file, viewer);
    EXPECT_EQ(info.settings, settings);
    EXPECT_EQ(info.line_count, kRecords.size());
    EXPECT_EQ(info.records, kRecords);
    EXPECT_EQ(info.image_size, file.size() - 0x40);
    EXPECT_EQ(info.document_start, viewer.size());
}

// The name field is ten bytes, 1Fh to 28h. Ten characters leave no place for a NUL, so the reader
// must stop at the field's end and not look for one.
TEST(BuildInfo, TenCharacterNameWithoutNul) {
    const auto viewer = fake_viewer();
    Settings settings;
    settings.doc_file_name = "ABCDEF.TXT";
    EXPECT_EQ(read_build_info(assemble_build(kRecords, settings, viewer), viewer).settings.doc_file_name, "ABCDEF.TXT");
}

// One change to a good build, and the words by which the refusal must explain it.
struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* reason;
};

class NotABuild : public testing::TestWithParam<Damage> {};

TEST_P(NotABuild, IsRefusedWithTheReason) {
    const auto viewer = fake_viewer();
    // The build is whole until the damage is applied, so the refusal can come from that change
    // alone.
    auto file = assemble_build(kRecords, Settings{}, viewer);
    GetParam().apply(file);
    try {
        read_build_info(file, viewer);
        // Reached when nothing was thrown.
        FAIL() << "accepted";
    } catch (const BuildError& error) {
        EXPECT_TRUE(mentions(error.what(), {"not a dayview build", GetParam().reason}));
    }
}

// Static storage lets the lambdas below use the size without a capture.
const auto kViewerSize = fake_viewer().size();

INSTANTIATE_TEST_SUITE_P(
    Damages,
    NotABuild,
    testing::Values(Damage{"Truncated", [](auto& f) { f.resize(0x40 + kViewerSize - 1); }, "too short"},
                    Damage{"Empty", [](auto& f) { f.clear(); }, "too short"},
                    Damage{"NoSignature", [](auto& f) { f[0] = 'X'; }, "no MZ signature"},
                    Damage{"OtherStack", [](auto& f) { f[0x10] = 0x00; }, "MZ header"},
                    Damage{"SizeNotInHeader", [](auto& f) { f.push_back(0); }, "MZ header"},
                    Damage{"OtherJump", [](auto& f) { f[0x40 + 1] ^= 1; }, "viewer"},
                    Damage{"OtherKeptSettingsByte", [](auto& f) { f[0x40 + 0x0D] ^= 1; }, "viewer"},
                    Damage{"OtherByte29h", [](auto& f) { f[0x40 + 0x29] ^= 1; }, "viewer"},
                    Damage{"OtherCode", [](auto& f) { f[0x40 + kViewerSize - 1] ^= 1; }, "viewer"},
                    Damage{"LineCountShort", [](auto& f) { f[0x40 + 3] -= 1; }, "bytes follow its last record"},
                    Damage{"LineCountLong", [](auto& f) { f[0x40 + 3] += 1; }, "records end before line 6"},
                    Damage{
                        "RecordPastEnd", [](auto& f) { f[0x40 + kViewerSize] = 200; }, "record 1 runs past the image"}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
}  // namespace dayview::test
