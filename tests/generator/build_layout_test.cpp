// The layout of a build: MZ header, entry jump, settings block, viewer code,
// then the records.
#include <fstream>

#include "dayview/generator.hpp"
#include "fake_viewer.hpp"

namespace dayview::test {
namespace {

// Pins where assemble_build puts its bytes: a 40h-byte MZ header, the viewer with its settings
// block filled in, then the records, each behind a length byte. The layout tests use a fake viewer
// whose size can be chosen to meet page and paragraph edges; the last two use the embedded viewer
// and hold the generator to its symbol file and its built-in defaults. Image offsets start at 0
// while the viewer's own addresses start at 100h, so the two differ by 100h. The settings made
// here all have different values, so two swapped fields would show.
Settings unusual_settings() {
    Settings s;
    s.text_attr = 0x12;
    s.status_attr = 0x34;
    s.mark1_attr = 0x56;
    s.mark1_char = 0xA1;
    s.mark2_attr = 0x78;
    s.mark2_char = 0xA2;
    s.mark3_attr = 0x9A;
    s.mark3_char = 0xA3;
    s.doc_file_name = "X.Y";
    return s;
}

TEST(BuildLayout, SettingsAtTheirOffsetsViewerKeptRecordsBehindIt) {
    const auto viewer = fake_viewer();
    const std::vector<std::string> records = {"ab", " ", std::string("\t\0\xE0", 3)};
    const auto file = assemble_build(records, unusual_settings(), viewer);
    const std::vector<std::uint8_t> image(file.begin() + 0x40, file.end());

    // Each record costs its length plus one byte: "ab" takes 3, the blank 2 and the three-byte
    // record 4.
    ASSERT_EQ(image.size(), viewer.size() + 3 + 2 + 4);
    // The jump in the first three bytes stays the viewer's, and the number of records goes in
    // right behind it.
    EXPECT_EQ(std::vector(image.begin(), image.begin() + 3), std::vector(viewer.begin(), viewer.begin() + 3));
    EXPECT_EQ(word_at(image, 0x03), 3);
    EXPECT_EQ(image[0x05], 0x12);
    EXPECT_EQ(image[0x06], 0x34);
    EXPECT_EQ(image[0x07], 0x56);
    EXPECT_EQ(image[0x08], 0xA1);
    EXPECT_EQ(image[0x09], 0x78);
    EXPECT_EQ(image[0x0A], 0xA2);
    EXPECT_EQ(image[0x0B], 0x9A);
    EXPECT_EQ(image[0x0C], 0xA3);
    // A short name is filled up with NULs to the field's ten bytes, so nothing of the viewer's own
    // name field is left.
    EXPECT_EQ(std::vector(image.begin() + 0x1F, image.begin() + 0x29),
              (std::vector<std::uint8_t>{'X', '.', 'Y', 0, 0, 0, 0, 0, 0, 0}));
    // Bytes 0Dh-1Eh, 29h and the whole viewer behind the block are its own.
    EXPECT_EQ(std::vector(image.begin() + 0x0D, image.begin() + 0x1F),
              std::vector(viewer.begin() + 0x0D, viewer.begin() + 0x1F));
    EXPECT_EQ(std::vector(image.begin() + 0x29, image.begin() + viewer.size()),
              std::vector(viewer.begin() + 0x29, viewer.end()));
    // TAB, NUL and marker bytes go in as they are; a TAB is not expanded here.
    EXPECT_EQ(std::vector(image.begin() + viewer.size(), image.end()),
              (std::vector<std::uint8_t>{2, 'a', 'b', 1, ' ', 3, 0x09, 0x00, 0xE0}));
}

TEST(BuildLayout, NineCharacterNameFillsTheFieldWithItsNul) {
    Settings s;
    s.doc_file_name = "ABCDE.TXT";
    const auto file = assemble_build(std::vector<std::string>{"x"}, s, fake_viewer());
    EXPECT_EQ(std::string(file.begin() + 0x40 + 0x1F, file.begin() + 0x40 + 0x29), std::string("ABCDE.TXT\0", 10));
}

// The header values follow from the sizes. The file is the image plus 64 bytes; it is counted in
// pages of 512, with 0 for a last page that is full. min_alloc is 1000h less the image's
// paragraphs, rounded up. For a code size of 407 the image is 449 bytes and the file 513: 2 pages,
// 1 byte in the last, and 1000h - 29.
struct HeaderCase {
    std::size_t code_size;  // image = 42 + code_size, no records
    std::uint16_t last_page_bytes, pages, min_alloc;
};

class MzHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(MzHeader, EveryFieldAndTheFileSize) {
    const HeaderCase c = GetParam();
    const auto file = assemble_build({}, Settings{}, fake_viewer(c.code_size));
    const std::size_t image_size = 42 + c.code_size;
    ASSERT_EQ(file.size(), 0x40 + image_size);
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    EXPECT_EQ(word_at(file, 0x02), c.last_page_bytes);
    EXPECT_EQ(word_at(file, 0x04), c.pages);
    EXPECT_EQ(word_at(file, 0x06), 0) << "relocation entries";
    EXPECT_EQ(word_at(file, 0x08), 4) << "header paragraphs";
    // The image's paragraphs and this minimum add up to 1000h, a full segment of 64 KB.
    EXPECT_EQ(word_at(file, 0x0A), c.min_alloc);
    EXPECT_EQ(word_at(file, 0x0C), 0xFFFF) << "max alloc";
    // SS and CS are relative to the load segment, where FFF0h means 16 paragraphs below it: the
    // start of the program's prefix. With IP at 100h, execution begins at the image's first byte,
    // as in a COM program, and SP starts near the top of the same segment.
    EXPECT_EQ(word_at(file, 0x0E), 0xFFF0) << "SS";
    EXPECT_EQ(word_at(file, 0x10), 0xFFFE) << "SP";
    EXPECT_EQ(word_at(file, 0x12), 0) << "checksum";
    EXPECT_EQ(word_at(file, 0x14), 0x0100) << "IP";
    EXPECT_EQ(word_at(file, 0x16), 0xFFF0) << "CS";
    EXPECT_EQ(word_at(file, 0x18), 0x40) << "relocation table";
    EXPECT_EQ(word_at(file, 0x1A), 0) << "overlay";
    // The header is 4 paragraphs, 40h bytes; what the fields leave over, 1Ch to 3Fh, must be zero.
    EXPECT_EQ(std::vector(file.begin() + 0x1C, file.begin() + 0x40), std::vector<std::uint8_t>(0x24, 0));
}

// File sizes just below, at and above a page boundary; images a whole
// number of paragraphs and one byte more.
INSTANTIATE_TEST_SUITE_P(PageAndParagraphEdges,
                         MzHeader,
                         testing::Values(HeaderCase{405, 511, 1, 0x1000 - 28},  // image 447
                                         HeaderCase{406, 0, 1, 0x1000 - 28},    // image 448 = 28 paragraphs
                                         HeaderCase{407, 1, 2, 0x1000 - 29},    // image 449
                                         HeaderCase{29099 - 42, 29099 + 64 - 56 * 512, 57, 0x1000 - 1819}),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                             // The image size tells the cases apart, as test names in one suite
                             // must be unique.
                             return "Image" + std::to_string(42 + info.param.code_size);
                         });

TEST(BuildLayout, RecordOfLengthZeroForEdgeCaseBuilds) {
    const auto viewer = fake_viewer();
    const auto file = assemble_build(std::vector<std::string>{"", "a"}, Settings{}, viewer);
    // An empty record is just a length byte of 0, and the next record's length follows at once.
    EXPECT_EQ(std::vector(file.begin() + 0x40 + viewer.size(), file.end()), (std::vector<std::uint8_t>{0, 1, 'a'}));
}

// The real viewer: record 1 goes where its code looks for it, and the
// defaults it carries are the ones the generator also defaults to.
TEST(EmbeddedViewer, DocumentStartIsTheViewersLinkerSymbol) {
    std::ifstream symbols(DAYVIEW_VIEWER_SYM);
    ASSERT_TRUE(symbols) << DAYVIEW_VIEWER_SYM;
    std::string name, offset;
    // 0 means not found, which the assertion behind the loop catches.
    std::size_t document_start = 0;
    while (symbols >> name >> offset) {
        if (name == "document_start") document_start = std::stoul(offset, nullptr, 16);
    }
    ASSERT_NE(document_start, 0u) << "no document_start in " << DAYVIEW_VIEWER_SYM;
    // Symbol offsets count from 100h, where the image is loaded, so the viewer must end exactly
    // where its code expects record 1.
    EXPECT_EQ(embedded_viewer().size() + 0x100, document_start);

    const auto file = assemble_build(std::vector<std::string>{"first"}, Settings{});
    EXPECT_EQ(file[0x40], 0xE9) << "entry jump";
    // The expected string is in two pieces because the f of "first" is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(std::string(file.begin() + 0x40 + (document_start - 0x100), file.end()),
              "\x05"
              "first");
}

TEST(EmbeddedViewer, CarriesTheDefaultSettings) {
    const auto viewer = embedded_viewer();
    const std::vector<std::uint8_t> image(viewer.begin(), viewer.end());
    // 2Ah bytes reach from the entry jump through the byte at 29h, right behind the clone name.
    const std::vector<std::uint8_t> block(image.begin(), image.begin() + 0x2A);
    const auto file = assemble_build({}, Settings{}, viewer);
    EXPECT_EQ(std::vector(file.begin() + 0x40, file.begin() + 0x40 + 0x2A), block)
        << "assembling the defaults with no record must leave the viewer's block as it is";
    // The viewer carries a line count of 0, so a build with no records is the one that can match
    // its block byte for byte.
    EXPECT_EQ(word_at(image, 0x03), 0);
    EXPECT_EQ(image[0x29], 0);
}

}  // namespace
}  // namespace dayview::test
