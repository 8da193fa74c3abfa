// Reading a document: line splitting and the conversion to code page 437.
#include <array>

#include "dayview/generator.hpp"
#include "fake_viewer.hpp"

namespace dayview::test {
namespace {

using namespace std::string_literals;
using Records = std::vector<std::string>;

constexpr std::array kEveryEncoding = {Encoding::automatic, Encoding::cp437, Encoding::utf8};

// Markers on ASCII bytes, so that every upper-half character converts.
Settings ascii_markers() {
    Settings settings;
    settings.mark1_char = '*', settings.mark2_char = '_', settings.mark3_char = '~';
    return settings;
}

struct ReadCase {
    const char* name;
    std::string text;
    Records records;
    std::vector<Encoding> encodings = {kEveryEncoding.begin(), kEveryEncoding.end()};
    Settings settings = {};
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class ReadDocument : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadDocument, GivesOneRecordPerLineInCodePage437) {
    for (const Encoding encoding : GetParam().encodings) {
        EXPECT_EQ(read_document("doc.txt", GetParam().text, encoding, GetParam().settings), GetParam().records)
            << static_cast<int>(encoding);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Document,
    ReadDocument,
    testing::Values(
        ReadCase{"empty_file", "", {}},
        ReadCase{"no_line_end", "one", {"one"}},
        ReadCase{"lf", "one\ntwo\n", {"one", "two"}},
        ReadCase{"cr_lf", "one\r\ntwo\r\n", {"one", "two"}},
        ReadCase{"cr_lf_then_no_line_end", "one\r\ntwo", {"one", "two"}},
        // An empty line, with or without its CR, is one blank.
        ReadCase{"lone_empty_line", "\n", {" "}},
        ReadCase{"empty_lines_with_and_without_cr", "a\n\nb\r\n\r\nc\n", {"a", " ", "b", " ", "c"}},
        // Only the CR right before an LF ends a line; others are bytes.
        ReadCase{"cr_inside_a_line", "a\rb\n", {"a\rb"}},
        ReadCase{"cr_before_the_cr_lf", "a\r\r\n", {"a\r"}},
        ReadCase{"lone_cr", "\r", {"\r"}},
        // TAB, NUL and every other control byte pass through.
        ReadCase{"control_bytes", "\t \0Psalms  23\n\x01\x1F\x7F\n"s, {"\t \0Psalms  23"s, "\x01\x1F\x7F"}},
        ReadCase{"cp437_bytes_stand_as_they_are",
                 "\xE0\xE1\xE2\xFF\x80\xC4\xDA\n",
                 {"\xE0\xE1\xE2\xFF\x80\xC4\xDA"},
                 {Encoding::cp437}},
        ReadCase{"utf8_box_drawing_converts",
                 "┌──┐\n│ü │\n╚══╝\n",
                 {"\xDA\xC4\xC4\xBF", "\xB3\x81 \xB3", "\xC8\xCD\xCD\xBC"},
                 {Encoding::automatic, Encoding::utf8}},
        // With the markers elsewhere, the letters on E0h-E2h are letters.
        ReadCase{"utf8_letters_of_markers_moved_away",
                 "αaßbΓ",
                 {"\xE0"
                  "a\xE1"
                  "b\xE2"},
                 {Encoding::automatic, Encoding::utf8},
                 ascii_markers()},
        // An editor's byte-order mark is no text in UTF-8, but bytes in
        // code page 437.
        ReadCase{"utf8_byte_order_mark_dropped", "\uFEFFtext\n", {"text"}, {Encoding::automatic, Encoding::utf8}},
        ReadCase{"cp437_byte_order_mark_kept", "\uFEFFtext\n", {"\xEF\xBB\xBFtext"}, {Encoding::cp437}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Document, EveryUpperHalfCharacterHasItsByte) {
    const std::string upper_half =
        "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
        "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
        "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    EXPECT_EQ(read_document("doc.txt", upper_half, Encoding::utf8, ascii_markers()), Records{bytes});
}

struct AutomaticCase {
    const char* name;
    std::string text;
    Encoding read_as;
};

void PrintTo(const AutomaticCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class AutomaticEncoding : public testing::TestWithParam<AutomaticCase> {};

// The whole file decides: valid UTF-8 with a byte of 80h or above is
// converted, anything else stands as it is.
TEST_P(AutomaticEncoding, ReadsTheFileAsItsBytesSay) {
    const auto& [name, text, read_as] = GetParam();
    EXPECT_EQ(resolve_encoding(text, Encoding::automatic), read_as);
    EXPECT_EQ(read_document("doc.txt", text, Encoding::automatic), read_document("doc.txt", text, read_as));
    // A forced encoding is not second-guessed.
    EXPECT_EQ(resolve_encoding(text, Encoding::cp437), Encoding::cp437);
    EXPECT_EQ(resolve_encoding(text, Encoding::utf8), Encoding::utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Document,
    AutomaticEncoding,
    testing::Values(AutomaticCase{"empty_file", "", Encoding::cp437},
                    AutomaticCase{"ascii_with_tab_and_nul", "plain\t\0text\r\n"s, Encoding::cp437},
                    AutomaticCase{"utf8_cafe", "Caf\u00E9\n", Encoding::utf8},
                    AutomaticCase{"utf8_box_and_greek", "\u2554\u2550\u2557\n\u03C0x\u03C0\n", Encoding::utf8},
                    // Code page 437 bytes: caf\x82, markers, a box corner.
                    AutomaticCase{"cp437_cafe", "caf\x82\n", Encoding::cp437},
                    AutomaticCase{"cp437_markers", "\xE0marked\xE0\n", Encoding::cp437},
                    AutomaticCase{"cp437_box_corner", "\xC9\xCD\xBB\n", Encoding::cp437},
                    // One bad sequence anywhere makes the whole file code page 437.
                    AutomaticCase{"utf8_then_a_bad_sequence", "Caf\u00E9\n\n\xE9t\u00E9\n", Encoding::cp437},
                    AutomaticCase{"cut_short_sequence", "Caf\xC3", Encoding::cp437},
                    AutomaticCase{"overlong_form", "\xC0\xAF", Encoding::cp437}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::string text;
    std::string where;
    std::string what;
};

class Utf8Refusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(Utf8Refusal, NamesFileLineAndColumn) {
    try {
        read_document("doc.txt", GetParam().text, Encoding::utf8);
        FAIL() << "accepted";
    } catch (const BuildError& error) {
        EXPECT_TRUE(mentions(error.what(), {"doc.txt: " + GetParam().where + ": ", GetParam().what}));
    }
}

// Columns count characters, not bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Utf8Refusal,
    testing::Values(RefusedCase{"Smiley",
                                "first\r\nab\u263Ac\r\n",
                                "line 2, column 3",
                                "U+263A \"\u263A\" has no code page 437 form"},
                    RefusedCase{"AfterWideCharacters", "ü€", "line 1, column 2", "U+20AC"},
                    RefusedCase{"OutsideBmp", "x\n\n\U0001F600", "line 3, column 1", "U+1F600"},
                    RefusedCase{"LetterOnAMarkerByte",
                                "x\n \u03B1",
                                "line 2, column 2",
                                "U+03B1 \"\u03B1\" is code page 437 byte E0h, the build's mark1 marker byte"},
                    // The column counts from behind a byte-order mark.
                    RefusedCase{"AfterAByteOrderMark", "\uFEFFa\u263A", "line 1, column 2", "U+263A"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dayview::test
