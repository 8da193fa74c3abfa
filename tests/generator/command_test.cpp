// The dayview-build command, run as a user runs it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "dayview/generator.hpp"
#include "dayview/hex.hpp"
#include "fake_viewer.hpp"

namespace dayview::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs dayview-build through the shell in a temporary directory and judges it by its exit status,
// its two output streams and the files it leaves. The Command fixture writes the input, runs the
// program and reads the results back; many tests then compare them with what assemble_build and
// read_build_info give, which holds the command to the library. Status 0 is success, 1 a document
// or file that was refused, 2 a command line not understood. run removes its own logs, so
// directory listings show what the program and the test left there.
struct Outcome {
    int status;
    std::string out, err;
};

// Binary mode keeps CR, LF and NUL as they are. A file that cannot be opened reads as an empty
// string, so a test that expects empty text does not thereby show that the file exists.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a fresh directory, so no build or document carries over from one to the next. The
// parameterised fixtures further down derive from this one and share its helpers.
class Command : public testing::Test {
protected:
    void SetUp() override {
        // The random part of the name keeps tests that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("dayview-build-test-" + hex(std::random_device{}(), 8));
        fs::create_directories(dir_);
    }
    // remove_all deletes a symbolic link itself and does not follow it, which matters for the
    // tests that put a link to this very directory inside it.
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the command is started.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    // Runs the command in the test's directory with the arguments as given
    // (each quoted for the shell, $DIR standing for the directory), standard
    // input from the file named or from nothing.
    Outcome run(const std::vector<std::string>& args, const std::string& standard_input = "/dev/null") {
        // Changing into the directory first lets the tests use short relative names, which the
        // messages are then expected to repeat as given. DAYVIEW_BUILD_COMMAND is a string literal
        // and joins with its neighbours.
        std::string command = "cd '" + dir_.string() + "' && '" DAYVIEW_BUILD_COMMAND "'";
        for (std::string arg : args) {
            // The shell does not expand anything between single quotes, so $DIR is replaced here,
            // once per argument. For the same reason an argument must not hold a single quote
            // itself.
            if (const auto at = arg.find("$DIR"); at != std::string::npos) arg.replace(at, 4, dir_.string());
            command += " '" + arg + "'";
        }
        // These names are taken after the cd, so both logs and the input file lie in the test's
        // directory. With the default, the command finds its standard input at its end at once.
        command += " <'" + standard_input + "' >stdout.log 2>stderr.log";
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not the exit code. A command that did not exit by
        // itself, for example one ended by a signal, becomes -1, which no test expects.
        Outcome result{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                       read_text(dir_ / "stdout.log"),
                       read_text(dir_ / "stderr.log")};
        // The logs are read before they are removed, and removed before anything is listed;
        // otherwise files() and snapshot() would count them as left by the command.
        fs::remove(dir_ / "stdout.log");
        fs::remove(dir_ / "stderr.log");
        return result;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order. Sorting goes by byte value, so capitals come
        // first: "DAY01.EXE" stands before "doc.txt".
        std::sort(names.begin(), names.end());
        return names;
    }

    // The bytes in the type that assemble_build returns and read_build_info takes, for direct
    // comparison.
    std::vector<std::uint8_t> bytes_of(const std::string& name) const {
        const std::string text = read_text(dir_ / name);
        return {text.begin(), text.end()};
    }

    // Every entry under the directory: a file's bytes, a link's target, a
    // folder as such.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        // The walk does not enter linked directories by default, so a link back to this directory
        // is listed once and does not lead round in a circle.
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(entry.path(), dir_).string();
            // The link test must come first: is_directory and the reading of a file both follow
            // links, so a link to a folder would be entered as a plain folder and a change of link
            // would go unseen.
            if (entry.is_symlink()) {
                entries[name] = "link to " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_directory()) {
                entries[name] = "folder";
            } else {
                entries[name] = read_text(entry.path());
            }
        }
        return entries;
    }

    fs::path dir_;
};

TEST_F(Command, BuildsWithEveryOptionAndReportsTheLayout) {
    // The document has CR LF line ends, an empty line and a NUL, so one run shows that line ends
    // are dropped, the empty line becomes a record of one blank and the NUL is kept.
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
    // The name was given in small letters and is stored in capitals.
    expected.doc_file_name = "DAY01.TXT";
    expected.text_attr = 0x07;
    expected.status_attr = 0x70;
    expected.mark1_char = 0xB0, expected.mark1_attr = 0x1E;
    expected.mark2_char = 0xB1, expected.mark2_attr = 0x2F;
    // One hex digit is enough for an attribute: "3" is 03h.
    expected.mark3_char = 0xB2, expected.mark3_attr = 0x03;
    const std::vector<std::string> records = {"\t\t\t\t   February 1", " ", "\t \0Genesis   1"s};
    // The whole file is compared, so header, settings and records must all agree with what the
    // library makes from the same values.
    EXPECT_EQ(bytes_of("DAY01.EXE"), assemble_build(records, expected));

    const std::size_t file_size = bytes_of("DAY01.EXE").size();
    // The room left is counted from 61182, which is FFFEh less 4096 bytes of stack and less the
    // 100h below the image: 65534 - 4096 - 256. The image is the file without its 40h bytes of
    // header.
    EXPECT_EQ(r.out,
              "wrote DAY01.EXE: 3 lines (code page 437, bytes as they stand), " + std::to_string(file_size) +
                  " bytes; room for " + std::to_string(61182 - (file_size - 0x40)) + " more bytes of text\n");
}

TEST_F(Command, InfoShowsWhatTheBuildHolds) {
    write("doc.txt", "one\ntwo\n");
    // Clone name and mark2 are set while the rest stays at its defaults, so the answer has to show
    // both kinds.
    ASSERT_EQ(run({"--clone-name", "X.DOC", "--mark2", "E5:5E", "doc.txt", "-o", "X.EXE"}).status, 0);
    const Outcome r = run({"--info", "X.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t start = embedded_viewer().size();
    // "one" and "two" take 3 bytes and a length byte each, which makes the image 8 bytes longer
    // than the viewer. The document's segment offset is 100h above its image offset.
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
    // A text file can be opened but is no build, and a missing one cannot be opened; both give 1
    // and not 2, since the command line itself was understood.
    const Outcome r = run({"--info", "doc.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(mentions(r.err, {"doc.txt: not a dayview build"}));
    EXPECT_EQ(run({"--info", "missing.exe"}).status, 1);
}

// A document, the options put before its name, and what must come out: the records in the build
// and the start of the report. The file sizes behind that start are not compared, as they depend
// on the viewer's size.
struct EncodingCase {
    std::string document;
    std::vector<std::string> options;
    std::vector<std::string> records;
    std::string report;  // what the report says after "wrote B.EXE: "
};

// Without --encoding a UTF-8 file is converted and any other taken as it
// stands; the report says which.
TEST_F(Command, ReadsTheEncodingItReports) {
    // The two ways a report can name the encoding. Text of plain ASCII reads the same either way,
    // and without an option it is reported as code page 437.
    const std::string converted = " (UTF-8, converted to code page 437), ";
    const std::string as_is = " (code page 437, bytes as they stand), ";
    const std::vector<EncodingCase> cases = {
        {"Caf\u00E9\n", {}, {"Caf\x82"}, "1 line" + converted},
        {"\u2554\u2550\u2557\n\u2551\u00E9\u2551\n",
         {"--encoding", "utf-8"},
         {"\xC9\xCD\xBB", "\xBA\x82\xBA"},
         "2 lines" + converted},
        // Code page 437 bytes that are no UTF-8: caf\x82, a box corner, the
        // three markers, which stay markers.
        {"caf\x82\n\xC9\xCD\xBB \xE0x\xE0\xE1y\xE1\xE2z\xE2\n",
         {},
         {"caf\x82", "\xC9\xCD\xBB \xE0x\xE0\xE1y\xE1\xE2z\xE2"},
         "2 lines" + as_is},
        {"plain\r\ntext\r\n\r\n", {}, {"plain", "text", " "}, "3 lines" + as_is},
        {"Caf\u00E9\n", {"--encoding", "cp437"}, {"Caf\xC3\xA9"}, "1 line" + as_is},
        {"Caf\u00E9\n", {"--encoding", "auto"}, {"Caf\x82"}, "1 line" + converted},
        // A marker on an ASCII byte is the author's: it stays in the text.
        {"*Caf\u00E9*\n", {"--mark1", "2A:4F"}, {"*Caf\x82*"}, "1 line" + converted},
        // With its marker moved, the letter on E1h is a letter again.
        {"Stra\u00DFe\n",
         {"--mark2", "2A:50"},
         {"Stra\xE1"
          "e"},
         "1 line" + converted},
        // A byte-order mark is dropped from UTF-8 and kept as bytes in code
        // page 437.
        {"\uFEFFCaf\u00E9\n", {}, {"Caf\x82"}, "1 line" + converted},
        {"\uFEFFplain\n", {"--encoding", "utf-8"}, {"plain"}, "1 line" + converted},
        {"\uFEFFplain\n", {"--encoding", "cp437"}, {"\xEF\xBB\xBFplain"}, "1 line" + as_is}};
    for (const EncodingCase& c : cases) {
        write("doc.txt", c.document);
        std::vector<std::string> args = c.options;
        // Options, input and output are joined in that order, and B.EXE is written over in each
        // round.
        args.insert(args.end(), {"doc.txt", "-o", "B.EXE"});
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("wrote B.EXE: " + c.report)) << r.out;
        // The records are read back from the build, so a report that named the right encoding over
        // wrongly converted text would still fail.
        EXPECT_EQ(read_build_info(bytes_of("B.EXE")).records, c.records) << c.document;
    }
}

// One sequence that UTF-8 does not allow. The column counts characters and not bytes: in LeadF7
// the bad byte is the third, but the two before it are one letter, so the column is 2.
struct BadUtf8 {
    const char* name;
    std::string line;    // the second line of the document
    std::string column;  // where the bad sequence starts
    std::string byte;    // the byte the message names
};

class BadUtf8Line : public Command, public testing::WithParamInterface<BadUtf8> {};

// Forced to UTF-8, a document with a sequence UTF-8 does not allow is
// refused at it; without --encoding it is taken as its bytes stand.
TEST_P(BadUtf8Line, IsRefusedAsUtf8AndTakenAsBytesInAuto) {
    // The good first line shows that the message counts lines and does not just name the start of
    // the file.
    write("doc.txt", "first\n" + GetParam().line + "\n");
    const Outcome refused = run({"--encoding", "utf-8", "doc.txt", "-o", "B.EXE"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "dayview-build: doc.txt: line 2, column " + GetParam().column + ": not valid UTF-8 (byte " +
                  GetParam().byte + "h)\n");
    // The refusal must leave no build, not even a temporary file.
    EXPECT_EQ(files(), std::vector<std::string>{"doc.txt"});

    const Outcome taken = run({"doc.txt", "-o", "B.EXE"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_TRUE(mentions(taken.out, {"(code page 437, bytes as they stand)"}));
    // Taken as bytes, the line comes back unchanged: the sequence is not dropped, replaced or
    // partly converted.
    EXPECT_EQ(read_build_info(bytes_of("B.EXE")).records, (std::vector<std::string>{"first", GetParam().line}));
}

// The message names the byte where the bad sequence starts, not the one that breaks it. In
// CutByTheNextCharacter that is E2h at column 1, though it is the z that cuts the sequence short.
// In ContinuationAfterACharacter the first two bytes are a whole letter, so the third is a
// sequence of its own, at column 2.
INSTANTIATE_TEST_SUITE_P(Encoding,
                         BadUtf8Line,
                         testing::Values(
                             // Past U+10FFFF: F4h with a second byte over 8Fh, and the lead bytes
                             // F5h-F7h that could only start such a character.
                             BadUtf8{"AboveU10FFFF", "ok \xF4\x90\x80\x80", "4", "F4"},
                             BadUtf8{"LeadF5", "\xF5\x80\x80\x80", "1", "F5"},
                             BadUtf8{"LeadF7", "\xC3\xA9\xF7\xBF\xBF\xBF", "2", "F7"},
                             BadUtf8{"LeadF8", "\xF8\x88\x80\x80\x80", "1", "F8"},
                             BadUtf8{"LeadFE", "a\xFE", "2", "FE"},
                             BadUtf8{"LeadFF", "\xFF", "1", "FF"},
                             // Overlong forms: C0h and C1h never lead, nor E0h or F0h with too
                             // small a second byte.
                             BadUtf8{"OverlongC0", "a\xC0\xAF", "2", "C0"},
                             BadUtf8{"OverlongC1", "\xC1\xBF", "1", "C1"},
                             BadUtf8{"OverlongThreeBytes", "\xE0\x80\xAF", "1", "E0"},
                             BadUtf8{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", "1", "F0"},
                             BadUtf8{"HighSurrogate", "\xED\xA0\x80", "1", "ED"},
                             BadUtf8{"LowSurrogate", "x\xED\xBF\xBF", "2", "ED"},
                             BadUtf8{"StrayContinuation", "\x80", "1", "80"},
                             BadUtf8{"ContinuationAfterACharacter", "\xC3\xA9\xA9", "2", "A9"},
                             BadUtf8{"CutShortTwoBytes", "ab\xC3", "3", "C3"},
                             BadUtf8{"CutShortFourBytes", "\xF0\x9F\x98", "1", "F0"},
                             BadUtf8{"CutByTheNextCharacter", "\xE2\x94z", "1", "E2"},
                             BadUtf8{"Latin1Byte", "caf\xE9", "4", "E9"}),
                         [](const testing::TestParamInfo<BadUtf8>& info) { return info.param.name; });

TEST_F(Command, WideLineIsAWarningNotARefusal) {
    // Nine TABs are 72 cells, and nine digits make 81, one too many; the other line has 85, five
    // too many. The two cases cover both wordings, "the last cell spills" and "the last 5 cells
    // spill". Both lines stay within the 128 bytes at which a line would be refused.
    write("doc.txt", "short\n\t\t\t\t\t\t\t\t\t123456789\n" + std::string(85, 'x') + "\n");
    const Outcome r = run({"doc.txt", "-o", "B.EXE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "dayview-build: warning: doc.txt: line 2: 81 cells wide (a TAB counts 8); the screen has 80 columns, so "
              "the last cell spills onto the start of the next row, partly hidden under the next line (on a page's "
              "bottom row, over the status line)\n"
              "dayview-build: warning: doc.txt: line 3: 85 cells wide (a TAB counts 8); the screen has 80 columns, so "
              "the last 5 cells spill onto the start of the next row, partly hidden under the next line (on a page's "
              "bottom row, over the status line)\n");
    // The warnings go to standard error, but the build is written all the same.
    EXPECT_TRUE(fs::exists(dir_ / "B.EXE"));
}

// Without --clone-name the clone file is named after the build; with it,
// the option wins.
TEST_F(Command, CloneNameDefaultsToTheOutputsBaseName) {
    write("doc.txt", "x\n");
    // The output folder has to be there beforehand; the command refuses an output in a missing
    // folder and does not create it.
    fs::create_directories(dir_ / "out" / "feb");
    // The clone name drops the folder and the extension, goes to capitals and gets .TXT:
    // "out/feb/Day7.exe" gives DAY7.TXT. The base name my-long-notes would be too long for a clone
    // name, but with --clone-name it is not used.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-o", "NOTES.EXE"}, "NOTES.TXT"},
        {{"-o", "notes.exe"}, "NOTES.TXT"},
        {{"-o", "out/feb/Day7.exe"}, "DAY7.TXT"},
        {{"-o", "NOTES"}, "NOTES.TXT"},
        {{"--clone-name", "x.doc", "-o", "my-long-notes.exe"}, "X.DOC"},
        // The input's own name, in another folder than the input's or given
        // with --clone-name, is the user's to choose.
        {{"-o", "out/DOC.EXE"}, "DOC.TXT"},
        {{"--clone-name", "doc.txt", "-o", "DOC.EXE"}, "DOC.TXT"}};
    // Each case is copied, since the input's name is put in front of its arguments.
    for (auto [args, clone_name] : cases) {
        args.insert(args.begin(), "doc.txt");
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The output's path is the last argument in each case, so it also serves to find the
        // build.
        EXPECT_EQ(read_build_info(bytes_of(args.back())).settings.doc_file_name, clone_name) << args.back();
    }
}

// One run that must be refused. Each string in parts has to occur in the error text; where a part
// is a whole message with its line end, it fixes the wording too. Output and input come last with
// defaults, so a case names them just where its refusal depends on them.
struct RefusedRun {
    const char* name;
    std::string document;
    std::vector<std::string> options;
    std::vector<std::string> parts;
    std::string output = "OUT.EXE";
    std::string input = "doc.txt";
};

// Joins the Command helpers with a RefusedRun for each case, so each refusal is tested in a
// directory of its own.
class CommandRefusal : public Command, public testing::WithParamInterface<RefusedRun> {};

// Every refusal exits 1, says why, and leaves the directory as it was: the
// input and an earlier build byte for byte, no build and no temporary file.
// Beside doc.txt lie a folder sub, a link here to the directory itself and a
// hard link same.txt to doc.txt.
TEST_P(CommandRefusal, LeavesEveryFileAsItWas) {
    const RefusedRun& c = GetParam();
    write("doc.txt", c.document);
    // The folder and the two links give doc.txt further spellings, such as sub/../doc.txt and
    // here/doc.txt. same.txt is a different name for the same file, so a comparison of path texts
    // would not find it.
    fs::create_directory(dir_ / "sub");
    fs::create_directory_symlink(".", dir_ / "here");
    fs::create_hard_link(dir_ / "doc.txt", dir_ / "same.txt");
    const fs::path output = dir_ / c.output;
    // An earlier build is put at the output only where nothing lies yet and the folder exists. An
    // output that is the input keeps the document, and nodir/X.EXE gets no file. A path with $DIR
    // is not replaced here, so it names no existing folder and is passed over too.
    if (!fs::exists(output) && fs::is_directory(output.parent_path())) write(c.output, "earlier build");
    // Taken after the setup and before the run, so each difference found later is the command's
    // doing.
    const auto before = snapshot();

    std::vector<std::string> args = c.options;
    args.insert(args.end(), {c.input, "-o", c.output});
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("dayview-build: ")) << r.err;
    // A refusal is a single line, with no usage text and no second message behind it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    for (const std::string& part : c.parts) EXPECT_TRUE(mentions(r.err, {part}));
    // Contents, link targets and folders are compared along with the names, so a temporary file
    // left behind, a shortened document or a replaced earlier build each fail here.
    EXPECT_EQ(snapshot(), before);
}

// A document of equal lines, each ended by CR LF; text put behind it becomes a further line.
std::string lines(std::size_t count, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

// The full message for an output that is the input, with both paths as the user wrote them and not
// in a resolved form.
std::string same_file(const std::string& output, const std::string& input = "doc.txt") {
    return "dayview-build: the output " + output + " is the input " + input +
           " itself: the build would replace the document; choose another output file\n";
}

// The clone name is fixed as DOC.TXT because the cases that use this have outputs whose base name
// is doc in large or small letters. The input is named as the user spelt it.
std::string clone_over_input(const std::string& input = "doc.txt") {
    return "dayview-build: the clone name DOC.TXT, made from the output's name, is " + input +
           " in the same folder (DOS ignores case): the build's Clone command, run from there, would write over the "
           "document; choose another clone name with --clone-name\n";
}

// The full message for a converted letter that lands on a marker byte. The marker's digit is used
// twice, to name the mark and the option that would move it.
std::string on_marker(const std::string& where, const std::string& character, const std::string& byte, char marker) {
    return "dayview-build: doc.txt: " + where + ": " + character + " is code page 437 byte " + byte +
           "h, the build's mark" + marker +
           " marker byte, which would switch the colour instead of showing the character; use --mark" + marker +
           " to choose another marker byte\n";
}

// Each case breaks one rule. NoRoomForTheStack stays within the limits for lines and line length,
// but 480 records of 127 bytes take 61440 with their length bytes, more than the 61182 an image
// may have before the viewer is even counted. Sixteen TABs and one letter are 17 bytes in the file
// but 16 * 8 + 1 = 129 expanded; one TAB and 121 letters also make 129. REPORT.TXT has 10
// characters where 9 are allowed.
INSTANTIATE_TEST_SUITE_P(
    Refusals,
    CommandRefusal,
    testing::Values(
        RefusedRun{"NoLine", "", {}, {"doc.txt: ", "no line", "1 to 6144"}},
        RefusedRun{"TooManyLines", lines(6145, "x"), {}, {"doc.txt: line 6145: ", "6144"}},
        // One limit holds for every line: 128 bytes with its TABs expanded.
        RefusedRun{"LineOver254",
                   lines(2, "x") + std::string(300, 'x'),
                   {},
                   {"dayview-build: doc.txt: line 3: 300 bytes; a line holds at most 128 bytes\n"}},
        RefusedRun{"LineOf129WithoutATab",
                   std::string(129, 'x'),
                   {},
                   {"dayview-build: doc.txt: line 1: 129 bytes; a line holds at most 128 bytes\n"}},
        RefusedRun{"ExpansionOver128",
                   "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx\n",
                   {},
                   {"dayview-build: doc.txt: line 1: 129 bytes with its 16 TABs expanded to 8 blanks each; a line "
                    "holds at most 128 bytes\n"}},
        RefusedRun{"ExpansionOver128ByOneTab",
                   "\t" + std::string(121, 'x'),
                   {},
                   {"doc.txt: line 1: 129 bytes with its 1 TAB expanded to 8 blanks each;"}},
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
        // A converted letter never becomes a marker byte, default or moved.
        RefusedRun{
            "LetterOnMark1", "ok\n\u03B1\n", {}, {on_marker("line 2, column 1", "U+03B1 \"\u03B1\"", "E0", '1')}},
        RefusedRun{
            "LetterOnMark2", "Stra\u00DFe\n", {}, {on_marker("line 1, column 5", "U+00DF \"\u00DF\"", "E1", '2')}},
        RefusedRun{"LetterOnMark3",
                   "a \u0393\n",
                   {"--encoding", "utf-8"},
                   {on_marker("line 1, column 3", "U+0393 \"\u0393\"", "E2", '3')}},
        RefusedRun{"LetterOnAMovedMarker",
                   "Caf\u00E9\n",
                   {"--mark3", "82:07"},
                   {on_marker("line 1, column 4", "U+00E9 \"\u00E9\"", "82", '3')}},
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
        // The output is the input itself, however the path is spelt.
        RefusedRun{"OutputIsTheInput", "x\n", {}, {same_file("doc.txt")}, "doc.txt"},
        RefusedRun{"OutputIsTheInputFromHere", "x\n", {}, {same_file("./doc.txt")}, "./doc.txt"},
        RefusedRun{"OutputIsTheInputThroughAFolder", "x\n", {}, {same_file("sub/../doc.txt")}, "sub/../doc.txt"},
        RefusedRun{"OutputIsTheInputThroughALinkedFolder", "x\n", {}, {same_file("here/doc.txt")}, "here/doc.txt"},
        RefusedRun{"OutputIsTheInputByItsFullPath", "x\n", {}, {"is the input doc.txt itself"}, "$DIR/doc.txt"},
        RefusedRun{
            "InputSpeltOtherwise", "x\n", {}, {same_file("doc.txt", "./here/doc.txt")}, "doc.txt", "./here/doc.txt"},
        RefusedRun{"OutputIsAHardLinkToTheInput", "x\n", {}, {same_file("same.txt")}, "same.txt"},
        // The clone file, named after the output, would be the input beside it.
        RefusedRun{"CloneNameIsTheInput", "x\n", {}, {clone_over_input()}, "DOC.EXE"},
        RefusedRun{"CloneNameIsTheInputWithoutExtension", "x\n", {}, {clone_over_input()}, "doc"},
        RefusedRun{"CloneNameIsTheInputThroughALinkedFolder", "x\n", {}, {clone_over_input()}, "here/Doc.exe"},
        RefusedRun{"CloneNameIsTheInputThroughAFolder", "x\n", {}, {clone_over_input()}, "sub/../DOC.EXE"},
        RefusedRun{"CloneNameIsTheInputSpeltOtherwise",
                   "x\n",
                   {},
                   {clone_over_input("sub/../doc.txt")},
                   "DOC.EXE",
                   "sub/../doc.txt"},
        // Files that cannot be read or written: the messages name the user's.
        RefusedRun{"MissingInput",
                   "x",
                   {"--clone-name", "X"},
                   {"dayview-build: cannot open nothing.txt: No such file or directory\n"},
                   "OUT.EXE",
                   "nothing.txt"},
        RefusedRun{"InputIsAFolder", "x", {}, {"dayview-build: cannot read sub: Is a directory\n"}, "OUT.EXE", "sub"},
        RefusedRun{"OutputFolderMissing",
                   "x\n",
                   {},
                   {"dayview-build: cannot create nodir/X.EXE: No such file or directory\n"},
                   "nodir/X.EXE"}),
    [](const testing::TestParamInfo<RefusedRun>& info) { return info.param.name; });

TEST_F(Command, RefusalLeavesAnEarlierBuildUntouched) {
    write("OUT.EXE", "earlier build");
    // An empty document has no line and is refused, so the run ends before the earlier build would
    // be replaced.
    write("doc.txt", "");
    EXPECT_EQ(run({"doc.txt", "-o", "OUT.EXE"}).status, 1);
    EXPECT_EQ(read_text(dir_ / "OUT.EXE"), "earlier build");
}

TEST_F(Command, UnwritableOutputFailsWithoutAFile) {
    write("doc.txt", "x\n");
    const Outcome missing_dir = run({"doc.txt", "-o", "no-such-dir/OUT.EXE"});
    // The document is in order and the command line was understood, so a failure to write gives 1,
    // like a refused document.
    EXPECT_EQ(missing_dir.status, 1);
    EXPECT_EQ(missing_dir.err, "dayview-build: cannot create no-such-dir/OUT.EXE: No such file or directory\n");

    // The temporary file is written, then the rename onto a directory fails.
    fs::create_directory(dir_ / "OUT.EXE");
    const Outcome onto_dir = run({"doc.txt", "-o", "OUT.EXE"});
    EXPECT_EQ(onto_dir.status, 1);
    // The message names the output the user asked for, not the temporary file that could not be
    // renamed.
    EXPECT_EQ(onto_dir.err, "dayview-build: cannot write OUT.EXE: Is a directory\n");
    // OUT.EXE here is the folder; the temporary file must be gone again from beside it, and the
    // folder itself must not have received anything.
    EXPECT_EQ(files(), (std::vector<std::string>{"OUT.EXE", "doc.txt"}));
    EXPECT_TRUE(fs::is_empty(dir_ / "OUT.EXE"));
}

// An output that is a link to the input is replaced as a link: the build
// takes the link's place and the document stays.
TEST_F(Command, OutputLinkToTheInputIsReplacedByTheBuild) {
    write("doc.txt", "x\n");
    // The clone name made from this output is OUT.TXT, so the rule against a clone that would
    // write over doc.txt does not come into play and the link alone is tested.
    fs::create_symlink("doc.txt", dir_ / "OUT.EXE");
    const Outcome r = run({"doc.txt", "-o", "OUT.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Had the build been written through the link, its bytes would now be in the document.
    EXPECT_EQ(read_text(dir_ / "doc.txt"), "x\n");
    // The name must now stand for a file of its own; reading the build back below would also
    // succeed through a link.
    EXPECT_FALSE(fs::is_symlink(dir_ / "OUT.EXE"));
    EXPECT_EQ(read_build_info(bytes_of("OUT.EXE")).records, std::vector<std::string>{"x"});
}

// INPUT - is standard input, which the messages call so; it has no file
// name for the clone name to meet.
TEST_F(Command, DashReadsStandardInput) {
    write("in.txt", "Caf\u00E9\n\tline two\n");
    // The clone name becomes IN.TXT, which would be refused if in.txt had been given by name, as
    // it lies in the same folder. Coming through standard input, the same bytes are accepted.
    const Outcome r = run({"-", "-o", "in.exe"}, "in.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("wrote in.exe: 2 lines (UTF-8, converted to code page 437), ")) << r.out;
    const BuildInfo info = read_build_info(bytes_of("in.exe"));
    EXPECT_EQ(info.records, (std::vector<std::string>{"Caf\x82", "\tline two"}));
    EXPECT_EQ(info.settings.doc_file_name, "IN.TXT");

    // The Greek letter converts to E0h, the default mark1 byte, and is refused. The message has
    // "standard input" where a file's name would stand, since the command never learns the name
    // bad.txt.
    write("bad.txt", "ok\n\u03B1\n");
    const Outcome refused = run({"-", "-o", "B.EXE"}, "bad.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(mentions(refused.err, {"dayview-build: standard input: line 2, column 1: U+03B1"})) << refused.err;
    // Without a file named, run gives the command an empty input, which counts as a document with
    // no line.
    const Outcome empty = run({"-", "-o", "B.EXE"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(mentions(empty.err, {"dayview-build: standard input: the document has no line"})) << empty.err;
    // Neither refused run left a B.EXE or a temporary file.
    EXPECT_EQ(files(), (std::vector<std::string>{"bad.txt", "in.exe", "in.txt"}));
}

// The first list is taken by value and extended, so the caller's list stays as it was and can be
// used again for the next form.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Each form getopt_long takes writes the very build the plain form writes.
TEST_F(Command, TakesEveryFormOfTheOptions) {
    write("doc.txt", "Caf\u00E9 *x*\n");
    // The same text under a name that starts with a dash, so the form with "--" must give an
    // identical build.
    write("-doc.txt", "Caf\u00E9 *x*\n");
    // clang-format off
    const std::vector<std::string> settings = {
        "--encoding", "utf-8", "--clone-name", "x.doc", "--text-attr", "07", "--status-attr", "70",
        "--mark1", "2A:1E", "--mark2", "B1:2F", "--mark3", "B2:3"};
    // clang-format on
    ASSERT_EQ(run(joined(settings, {"doc.txt", "-o", "B.EXE"})).status, 0);
    // The build of the plain form is the measure for the others. They share the output name and
    // the text, so equal options must give equal bytes.
    const auto expected = bytes_of("B.EXE");
    EXPECT_EQ(read_build_info(expected).records, std::vector<std::string>{"Caf\x82 *x*"});
    // clang-format off
    const std::vector<std::vector<std::string>> forms = {
        // A long option's value after '='.
        {"--encoding=utf-8", "--clone-name=x.doc", "--text-attr=07", "--status-attr=70", "--mark1=2A:1E",
         "--mark2=B1:2F", "--mark3=B2:3", "doc.txt", "--output=B.EXE"},
        // The short option's value joined to it, the input first.
        joined({"doc.txt", "-oB.EXE"}, settings),
        // Unique abbreviations, with a blank or '='.
        {"--enc", "utf-8", "--clone=x.doc", "--te", "07", "--st=70", "--mark1", "2A:1E", "--mark2", "B1:2F",
         "--mark3", "B2:3", "--out", "B.EXE", "doc.txt"},
        // "--" ends the options: what follows is the input, dash and all.
        joined(settings, {"-o", "B.EXE", "--", "-doc.txt"})};
    // clang-format on
    for (const auto& args : forms) {
        // The last build is removed first; otherwise a form that wrote nothing would be compared
        // with an old file and pass.
        fs::remove(dir_ / "B.EXE");
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << args.back() << ": " << r.err;
        EXPECT_EQ(bytes_of("B.EXE"), expected) << testing::PrintToString(args);
    }
    // The build from the last round is still there for --info to read. These options may be cut
    // short as long as the rest points to one option alone.
    EXPECT_EQ(run({"--inf", "B.EXE"}).out, run({"--info", "B.EXE"}).out);
    EXPECT_EQ(run({"--he"}).out, run({"--help"}).out);
    EXPECT_EQ(run({"--vers"}).out, run({"--version"}).out);
}

TEST_F(Command, CommandLineNotUnderstoodExitsTwo) {
    write("doc.txt", "x\n");
    // --mark fits mark1, mark2 and mark3 and is therefore ambiguous, not unknown. After "--" an
    // argument is no longer an option, so "-o" is counted as a second input. "E2:" has its colon
    // but nothing behind it, so the message quotes an empty attribute. The message views refer to
    // string literals and stay valid for the whole loop.
    const std::vector<std::pair<std::vector<std::string>, std::string_view>> cases = {
        {{}, "no input document"},
        {{"doc.txt"}, "no output file"},
        {{"doc.txt", "-o"}, "-o needs a value"},
        {{"doc.txt", "--output"}, "--output needs a value"},
        {{"doc.txt", "-o", "B.EXE", "--mark2"}, "--mark2 needs a value"},
        {{"--frobnicate", "doc.txt", "-o", "B.EXE"}, "unknown option --frobnicate"},
        {{"--frobnicate=3", "doc.txt", "-o", "B.EXE"}, "unknown option --frobnicate"},
        {{"-x", "doc.txt", "-o", "B.EXE"}, "unknown option -x"},
        {{"--mark", "E0:20", "doc.txt", "-o", "B.EXE"}, "ambiguous option --mark"},
        {{"--help=all"}, "--help takes no value"},
        {{"--info=B.EXE"}, "--info takes no value"},
        {{"-", "doc.txt", "-o", "B.EXE"}, "one input file only (\"-\" and \"doc.txt\")"},
        {{"doc.txt", "--", "-o", "B.EXE"}, "one input file only (\"doc.txt\" and \"-o\")"},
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
        // Besides the reason, each of these errors points to --help, which the one-line refusals
        // with status 1 do not.
        EXPECT_TRUE(mentions(r.err, {message, "Try 'dayview-build --help'."}));
    }
    // The document was fit to build in these runs, so a B.EXE here would mean that a command line
    // had been carried out in spite of its error.
    EXPECT_EQ(files(), std::vector<std::string>{"doc.txt"});
}

TEST_F(Command, HelpStatesFormsAndLimitsAndVersionIsOneLine) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Some of the texts run over a line end, so they fix where the help is wrapped as well as what
    // it says. The limits and defaults named here are the ones the other tests hold the command
    // to, such as 6144 lines and E2:07 for mark3.
    EXPECT_TRUE(mentions(help.out,
                         {"Usage: dayview-build [options] INPUT -o OUTPUT.EXE\n",
                          "--info BUILD.EXE",
                          "INPUT - reads the document from standard input",
                          "a long option takes its value after a blank or '='",
                          "-o, --output=FILE",
                          "--encoding=auto|cp437|utf-8\n",
                          "(default auto: a file that is\n",
                          "--clone-name=NAME",
                          "(default: OUTPUT's base name with .TXT): a DOS name\n"
                          "                           of 1 to 8 characters, optionally a point and 1 to 3\n"
                          "                           more, at most 9 in all",
                          "--mark3=CC:AA",
                          "(default E2:07)",
                          "A UTF-8\ncharacter that would land on a marker byte is refused.",
                          "Limits: 1 to 6144 lines; a line at most 128 bytes, each TAB counted as 8;",
                          "4096 bytes for the\nstack"}));
    // The short form must give the same text, not a shorter one.
    EXPECT_EQ(run({"-h"}).out, help.out);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version itself is left open, so a new one does not break the test; the program's name in
    // front and the single line end are fixed.
    EXPECT_TRUE(version.out.starts_with("dayview-build ")) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

}  // namespace
}  // namespace dayview::test
