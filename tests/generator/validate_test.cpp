// The limits a document and its settings must keep.
#include "dayview/generator.hpp"
#include "fake_viewer.hpp"

namespace dayview::test {
namespace {

using Records = std::vector<std::string>;

// Checks the limits around building a viewer: how many lines a document has, how long they are,
// how much room the image leaves, and which clone names are accepted. The document tests go
// through validate, which throws BuildError for a refusal and returns a list of warnings
// otherwise. This helper turns both outcomes into one string, the error text or "accepted", so a
// test can compare a limit and its refusal in the same way. It drops the warnings, so the screen
// width test calls validate directly. The clone name tests call normalize_clone_name without a
// document, and one settings case shows that validate refuses a bad name too.
std::string refusal(const Records& records,
                    const Settings& settings = {},
                    const std::vector<std::uint8_t>& viewer = fake_viewer()) {
    // Only BuildError counts as a refusal. An exception of another type leaves the helper and
    // fails the test instead of passing as a message.
    try {
        validate("doc.txt", records, settings, viewer);
    } catch (const BuildError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(Validate, AcceptsTheLimitsThemselves) {
    EXPECT_EQ(refusal({"x"}), "accepted");
    // With their length bytes these records take 6144 * 2 = 12288 bytes, far below the image
    // limit, so the line count alone is under test.
    EXPECT_EQ(refusal(Records(6144, "x")), "accepted");
    EXPECT_EQ(refusal({std::string(128, 'x')}), "accepted");
    EXPECT_EQ(refusal({std::string(16, '\t')}), "accepted") << "16 TABs fill the 128-byte line buffer";
    // Mixed content meets the same limit: 15 * 8 + 8 = 128 bytes after expansion.
    EXPECT_EQ(refusal({std::string(15, '\t') + std::string(8, 'x')}), "accepted");
}

struct LimitCase {
    const char* name;
    Records records;
    // The views do not own their text. String literals last for the whole run, but a temporary
    // std::string put here would be gone before the test body reads it.
    std::vector<std::string_view> parts;
};

class Refusal : public testing::TestWithParam<LimitCase> {};

TEST_P(Refusal, NamesFileLineAndLimit) {
    const std::string message = refusal(GetParam().records);
    // Parts are checked one at a time, so a message lacking several of them reports each one.
    for (std::string_view part : GetParam().parts) EXPECT_TRUE(mentions(message, {part}));
}

INSTANTIATE_TEST_SUITE_P(
    Limits,
    Refusal,
    testing::Values(
        LimitCase{"NoLine", {}, {"doc.txt: ", "no line", "1 to 6144"}},
        LimitCase{"TooManyLines", Records(6145, "x"), {"doc.txt: line 6145: ", "more than 6144 lines"}},
        // Past the length byte's 254, a line is past the 128 that holds.
        LimitCase{"LongerThan254",
                  {"a", "b", std::string(255, 'x')},
                  {"doc.txt: line 3: 255 bytes; a line holds at most 128 bytes"}},
        LimitCase{"EmptyRecord", {"a", ""}, {"doc.txt: line 2: ", "empty record", "at least 1 byte"}},
        LimitCase{"LongerThan128", {std::string(129, 'x')}, {"doc.txt: line 1: 129 bytes; a line holds at most 128"}},
        LimitCase{"TabsPast128",
                  {"a", std::string(16, '\t') + "x"},
                  {"doc.txt: line 2: 129 bytes with its 16 TABs expanded to 8 blanks each; a line holds at most 128"}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// The image may reach 61182 bytes: FFFEh less the 4096-byte stack reserve
// less the 100h of the program segment prefix. A viewer 10 bytes short of
// that takes records of 10 bytes in all, length bytes included.
TEST(Validate, ImageMustLeaveTheStackItsRoom) {
    // The 42 is what fake_viewer puts before the code: 15 + 16 bytes, a 9-byte name and 2 more.
    // The code size is thus 61130 and the image 61172 bytes. A change to that header must be
    // matched here.
    const auto viewer = fake_viewer(61182 - 10 - 42);
    // One record costs 9 + 1 = 10 bytes and two of four characters cost 5 + 5 = 10, so both fill
    // the image exactly.
    EXPECT_EQ(refusal({"123456789"}, {}, viewer), "accepted");
    EXPECT_EQ(refusal({"1234", "1234"}, {}, viewer), "accepted");
    EXPECT_TRUE(mentions(refusal({"1234", "12345"}, {}, viewer),
                         {"doc.txt: line 2: ", "61182 bytes", "4096 bytes for the stack below FFFEh"}));
}

TEST(Validate, WarnsOfLinesWiderThanTheScreen) {
    const Records records = {std::string(80, 'x'),
                             std::string(81, 'x'),
                             std::string(10, '\t'),
                             std::string(9, '\t') + std::string(9, 'x'),
                             std::string(81, '\xE0')};
    const auto warnings = validate("doc.txt", records, Settings{}, fake_viewer());
    // Must stop the test on a wrong count, because the checks below index the list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].line, 2u);
    EXPECT_TRUE(mentions(warnings[0].message, {"doc.txt: line 2: ", "81 cells", "80"}));
    EXPECT_EQ(warnings[1].line, 4u) << "a TAB counts 8 cells";
    EXPECT_EQ(warnings[2].line, 5u) << "a marker byte counts 1: it is a character on standard output";
}

TEST(Validate, RefusesABadCloneNameInTheSettings) {
    Settings settings;
    settings.doc_file_name = "A:X.TXT";
    EXPECT_TRUE(mentions(refusal({"x"}, settings), {"\"A:X.TXT\""}));
}

TEST(CloneName, PlainNamesAreUpperCased) {
    // The last two show that a device name must match as a whole: COM10 and CONSOLE merely begin
    // like COM1 and CON.
    const std::vector<std::pair<std::string, std::string>> names = {{"FEB01.TXT", "FEB01.TXT"},
                                                                    {"feb01.txt", "FEB01.TXT"},
                                                                    {"a", "A"},
                                                                    {"ABCDEFGH", "ABCDEFGH"},
                                                                    {"x.y", "X.Y"},
                                                                    {"$~!#.{}'", "$~!#.{}'"},
                                                                    {"COM10", "COM10"},
                                                                    {"CONSOLE", "CONSOLE"}};
    for (const auto& [given, stored] : names) EXPECT_EQ(normalize_clone_name(given), stored) << given;
}

TEST(CloneName, RefusesWhatIsNotAPlainName) {
    // README.TXT has a valid 8.3 shape but 10 characters, so it gets the length reason. Device
    // names are refused in either case and with an extension, as con.txt shows.
    const std::vector<std::pair<std::string, std::string_view>> names = {{"", "plain DOS name"},
                                                                         {"C:FEB.TXT", "plain DOS name"},
                                                                         {"DIR\\F.TXT", "plain DOS name"},
                                                                         {"DIR/F.TXT", "plain DOS name"},
                                                                         {"*.TXT", "plain DOS name"},
                                                                         {"F?.TXT", "plain DOS name"},
                                                                         {"ABCDEFGHI", "plain DOS name"},
                                                                         {"A.BCDE", "plain DOS name"},
                                                                         {"A.B.C", "plain DOS name"},
                                                                         {"FOO.", "plain DOS name"},
                                                                         {".TXT", "plain DOS name"},
                                                                         {"A B.TXT", "plain DOS name"},
                                                                         {"A+B.TXT", "plain DOS name"},
                                                                         {"\xC3\xA9.TXT", "plain DOS name"},
                                                                         {"README.TXT", "at most 9"},
                                                                         {"CON", "device"},
                                                                         {"con.txt", "device"},
                                                                         {"NUL.DAT", "device"},
                                                                         {"PRN", "device"},
                                                                         {"AUX.X", "device"},
                                                                         {"COM1", "device"},
                                                                         {"lpt9.txt", "device"},
                                                                         {"CLOCK$", "device"}};
    for (const auto& [name, reason] : names) {
        try {
            normalize_clone_name(name);
            // Records the failure without leaving the loop, so the remaining names are still
            // tried.
            ADD_FAILURE() << "accepted " << name;
        } catch (const BuildError& error) {
            // The message quotes the name as it was given, before upper-casing: con.txt stays in
            // lower case.
            EXPECT_TRUE(mentions(error.what(), {"clone name \"" + name + "\"", reason}));
        }
    }
}

}  // namespace
}  // namespace dayview::test
