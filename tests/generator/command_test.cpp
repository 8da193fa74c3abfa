// The dayview-build command, run as a user runs it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "dayview/generator.hpp"
#include "dayview/hex.hpp"
#include "fake_viewer.hpp"

namespace dayview::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Outcome {
    int status;
    std::string out, err;
};

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Command : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dayview-build-test-" + hex(std::random_device{}(), 8));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    // Runs the command in the test's directory with the arguments as given
    // (each quoted for the shell).
    Outcome run(const std::vector<std::string>& args) {
        std::string command = "cd '" + dir_.string() + "' && '" DAYVIEW_BUILD_COMMAND "'";
        for (const auto& arg : args) command += " '" + arg + "'";
        command += " >stdout.log 2>stderr.log";
        const int status = std::system(command.c_str());
        Outcome result{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                       read_text(dir_ / "stdout.log"),
                       read_text(dir_ / "stderr.log")};
        fs::remove(dir_ / "stdout.log");
        fs::remove(dir_ / "stderr.log");
        return result;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::uint8_t> bytes_of(const std::string& name) const {
        const std::string text = read_text(dir_ / name);
        return {text.begin(), text.end()};
    }

    fs::path dir_;
};

TEST_F(Command, BuildsWithEveryOptionAndReportsTheLayout) {
    write("doc.txt", "\t\t\t\t   February 1\r\n\r\n\t \0Genesis   1\r\n"s);
    const Outcome r = run({"--encoding",
                           "cp437",
                           "--clone-name",
                           "day01.txt",
                           "--text-attr",
                           "07",
                           "--status-attr",
                           "70",
                           "--mark1",
                           "b0:1e",
                           "--mark2",
                           "B1:2F",
                           "--mark3",
                           "B2:3",
                           "doc.txt",
                           "-o",
                           "DAY01.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files(), (std::vector<std::string>{"DAY01.EXE", "doc.txt"}));

    Settings expected;
    expected.doc_file_name = "DAY01.TXT";
    expected.text_attr = 0x07;
    expected.status_attr = 0x70;
    expected.mark1_char = 0xB0, expected.mark1_attr = 0x1E;
    expected.mark2_char = 0xB1, expected.mark2_attr = 0x2F;
    expected.mark3_char = 0xB2, expected.mark3_attr = 0x03;
    const std::vector<std::string> records = {"\t\t\t\t   February 1", " ", "\t \0Genesis   1"s};
    EXPECT_EQ(bytes_of("DAY01.EXE"), assemble_build(records, expected));

    const std::size_t start = embedded_viewer().size();
    EXPECT_TRUE(mentions(r.out,
                         {"wrote DAY01.EXE: 3 lines",
                          std::to_string(start - 0x2A) + " bytes from image offset 002Ah",
                          "image offset " + hex(start, 4) + "h (segment offset " + hex(start + 0x100, 4) + "h)"}));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

TEST_F(Command, InfoShowsWhatTheBuildHolds) {
    write("doc.txt", "one\ntwo\n");
    ASSERT_EQ(run({"--clone-name", "X.DOC", "--mark2", "E5:5E", "doc.txt", "-o", "X.EXE"}).status, 0);
    const Outcome r = run({"--info", "X.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t start = embedded_viewer().size();
    EXPECT_TRUE(mentions(r.out,
                         {"clone name   X.DOC\n",
                          "text attr    1F\n",
                          "status attr  4E\n",
                          "mark1        E0:20\n",
                          "mark2        E5:5E\n",
                          "mark3        E2:07\n",
                          "lines        2\n",
                          "image size   " + std::to_string(start + 8) + " bytes\n",
                          "image offset " + hex(start, 4) + "h (segment offset " + hex(start + 0x100, 4) + "h)"}));
}

TEST_F(Command, InfoRefusesWhatIsNotABuild) {
    write("doc.txt", "one\n");
    const Outcome r = run({"--info", "doc.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(mentions(r.err, {"doc.txt: not a dayview build"}));
    EXPECT_EQ(run({"--info", "missing.exe"}).status, 1);
}

struct EncodingCase {
    std::string document;
    std::vector<std::string> options;
    std::vector<std::string> records;
    std::string report;  // what the report says after "wrote B.EXE: "
};

// Without --encoding a UTF-8 file is converted and any other taken as it
// stands; the report says which.
TEST_F(Command, ReadsTheEncodingItReports) {
    const std::string converted = " (UTF-8, converted to code page 437), image ";
    const std::string as_is = " (code page 437, bytes as they stand), image ";
    const std::vector<EncodingCase> cases = {
        {"Caf\u00E9\n", {}, {"Caf\x82"}, "1 line" + converted},
        {"\u2554\u2550\u2557\n\u2551\u00E9\u2551\n",
         {"--encoding", "utf-8"},
         {"\xC9\xCD\xBB", "\xBA\x82\xBA"},
         "2 lines" + converted},
        // Code page 437 bytes that are no UTF-8: caf\x82, a box corner, a marker.
        {"caf\x82\n\xC9\xCD\xBB \xE0x\xE0\n", {}, {"caf\x82", "\xC9\xCD\xBB \xE0x\xE0"}, "2 lines" + as_is},
        {"plain\r\ntext\r\n\r\n", {}, {"plain", "text", " "}, "3 lines" + as_is},
        {"Caf\u00E9\n", {"--encoding", "cp437"}, {"Caf\xC3\xA9"}, "1 line" + as_is},
        {"Caf\u00E9\n", {"--encoding", "auto"}, {"Caf\x82"}, "1 line" + converted}};
    for (const EncodingCase& c : cases) {
        write("doc.txt", c.document);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"doc.txt", "-o", "B.EXE"});
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("wrote B.EXE: " + c.report)) << r.out;
        EXPECT_EQ(read_build_info(bytes_of("B.EXE")).records, c.records) << c.document;
    }
}

TEST_F(Command, WideLineIsAWarningNotARefusal) {
    write("doc.txt", "short\n\t\t\t\t\t\t\t\t\t123456789\n");
    const Outcome r = run({"doc.txt", "-o", "B.EXE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(mentions(r.err, {"warning: doc.txt: line 2: 81 cells", "80"}));
    EXPECT_TRUE(fs::exists(dir_ / "B.EXE"));
}

// Without --clone-name the clone file is named after the build; with it,
// the option wins.
TEST_F(Command, CloneNameDefaultsToTheOutputsBaseName) {
    write("doc.txt", "x\n");
    fs::create_directories(dir_ / "out" / "feb");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-o", "NOTES.EXE"}, "NOTES.TXT"},
        {{"-o", "notes.exe"}, "NOTES.TXT"},
        {{"-o", "out/feb/Day7.exe"}, "DAY7.TXT"},
        {{"-o", "NOTES"}, "NOTES.TXT"},
        {{"--clone-name", "x.doc", "-o", "my-long-notes.exe"}, "X.DOC"}};
    for (auto [args, clone_name] : cases) {
        args.insert(args.begin(), "doc.txt");
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_build_info(bytes_of(args.back())).settings.doc_file_name, clone_name) << args.back();
    }
}

struct RefusedRun {
    const char* name;
    std::string document;
    std::vector<std::string> options;
    std::vector<std::string_view> parts;
    std::string output = "OUT.EXE";
};

class CommandRefusal : public Command, public testing::WithParamInterface<RefusedRun> {};

// Every refusal exits 1, says why, and leaves the directory as it was:
// no build and no temporary file.
TEST_P(CommandRefusal, LeavesNoFileBehind) {
    write("doc.txt", GetParam().document);
    std::vector<std::string> args = GetParam().options;
    args.insert(args.end(), {"doc.txt", "-o", GetParam().output});
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    for (std::string_view part : GetParam().parts) EXPECT_TRUE(mentions(r.err, {part}));
    EXPECT_EQ(files(), std::vector<std::string>{"doc.txt"});
}

std::string lines(std::size_t count, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals,
    CommandRefusal,
    testing::Values(
        RefusedRun{"NoLine", "", {}, {"doc.txt: ", "no line", "1 to 6144"}},
        RefusedRun{"TooManyLines", lines(6145, "x"), {}, {"doc.txt: line 6145: ", "6144"}},
        RefusedRun{"LineOver254", lines(2, "x") + std::string(300, 'x'), {}, {"doc.txt: line 3: ", "300 bytes", "254"}},
        RefusedRun{"ExpansionOver128",
                   "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx\n",
                   {},
                   {"doc.txt: line 1: ", "expands to 129", "128"}},
        RefusedRun{"NoRoomForTheStack",
                   lines(480, std::string(127, 'x')),
                   {},
                   {"doc.txt: line ", "4096 bytes for the stack below FFFEh"}},
        RefusedRun{"DeviceCloneName", "x\n", {"--clone-name", "PRN.TXT"}, {"clone name \"PRN.TXT\"", "device"}},
        RefusedRun{
            "CloneNameWithDirectory", "x\n", {"--clone-name", "C:\\F.TXT"}, {"clone name", "no drive, directory"}},
        RefusedRun{"Utf8WithoutCp437Form",
                   "ok\n\xE2\x82\xAC\n",
                   {"--encoding", "utf-8"},
                   {"doc.txt: line 2, column 1: ", "U+20AC"}},
        RefusedRun{"AutoUtf8WithoutCp437Form",
                   "ok\nCaf\u00E9 \u20AC\n",
                   {},
                   {"doc.txt: line 2, column 6: ", "U+20AC \"\u20AC\" has no code page 437 form"}},
        // A clone name made from the output's name is held to the same rules.
        RefusedRun{"OutputBaseTooLong",
                   "x\n",
                   {},
                   {"clone name \"REPORT.TXT\" refused: ", "at most 9", "output's base name", "--clone-name"},
                   "report.exe"},
        RefusedRun{"OutputBaseNotPlain",
                   "x\n",
                   {},
                   {"clone name \"A+B.TXT\" refused: ", "plain DOS name", "--clone-name"},
                   "a+b.exe"},
        RefusedRun{"OutputBaseADevice", "x\n", {}, {"clone name \"CON.TXT\"", "device", "--clone-name"}, "con.exe"},
        RefusedRun{"MissingInput", "x", {"--clone-name", "X", "nothing.txt", "--output"}, {"cannot open"}}),
    [](const testing::TestParamInfo<RefusedRun>& info) { return info.param.name; });

TEST_F(Command, RefusalLeavesAnEarlierBuildUntouched) {
    write("OUT.EXE", "earlier build");
    write("doc.txt", "");
    EXPECT_EQ(run({"doc.txt", "-o", "OUT.EXE"}).status, 1);
    EXPECT_EQ(read_text(dir_ / "OUT.EXE"), "earlier build");
}

TEST_F(Command, UnwritableOutputFailsWithoutAFile) {
    write("doc.txt", "x\n");
    const Outcome missing_dir = run({"doc.txt", "-o", "no-such-dir/OUT.EXE"});
    EXPECT_EQ(missing_dir.status, 1);
    EXPECT_TRUE(mentions(missing_dir.err, {"cannot create no-such-dir/OUT.EXE."}));

    // The temporary file is written, then the rename onto a directory fails.
    fs::create_directory(dir_ / "OUT.EXE");
    const Outcome onto_dir = run({"doc.txt", "-o", "OUT.EXE"});
    EXPECT_EQ(onto_dir.status, 1);
    EXPECT_TRUE(mentions(onto_dir.err, {"cannot rename OUT.EXE.", ".tmp to OUT.EXE"}));
    EXPECT_EQ(files(), (std::vector<std::string>{"OUT.EXE", "doc.txt"}));
    EXPECT_TRUE(fs::is_empty(dir_ / "OUT.EXE"));
}

TEST_F(Command, CommandLineNotUnderstoodExitsTwo) {
    write("doc.txt", "x\n");
    const std::vector<std::pair<std::vector<std::string>, std::string_view>> cases = {
        {{}, "no input document"},
        {{"doc.txt"}, "no output file"},
        {{"doc.txt", "-o"}, "-o needs a value"},
        {{"--frobnicate", "doc.txt", "-o", "B.EXE"}, "unknown option --frobnicate"},
        {{"doc.txt", "other.txt", "-o", "B.EXE"}, "one input file only"},
        {{"--encoding", "latin1", "doc.txt", "-o", "B.EXE"}, "--encoding: \"latin1\" is not auto, cp437 or utf-8"},
        {{"--text-attr", "1G", "doc.txt", "-o", "B.EXE"}, "--text-attr: \"1G\" is not a hex byte"},
        {{"--status-attr", "100", "doc.txt", "-o", "B.EXE"}, "--status-attr: \"100\" is not a hex byte"},
        {{"--mark1", "E0", "doc.txt", "-o", "B.EXE"}, "--mark1: \"E0\" is not a marker byte and its attribute"},
        {{"--mark3", "E2:", "doc.txt", "-o", "B.EXE"}, "--mark3: \"\" is not a hex byte"},
        {{"--info"}, "--info needs a build"},
        {{"--info", "doc.txt", "-o", "B.EXE"}, "--info takes the build and nothing else"}};
    for (const auto& [args, message] : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_TRUE(mentions(r.err, {message, "Try 'dayview-build --help'."}));
    }
    EXPECT_EQ(files(), std::vector<std::string>{"doc.txt"});
}

TEST_F(Command, HelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(mentions(help.out,
                         {"Usage: dayview-build [options] INPUT -o OUTPUT.EXE\n",
                          "--info BUILD.EXE",
                          "--encoding auto|cp437|utf-8\n",
                          "(default auto: a file that is\n",
                          "--clone-name",
                          "(default: OUTPUT's base name with .TXT)",
                          "--mark3 CC:AA",
                          "(default E2:07)",
                          "4096 bytes for the stack"}));
    EXPECT_EQ(run({"-h"}).out, help.out);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("dayview-build ")) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

}  // namespace
}  // namespace dayview::test
