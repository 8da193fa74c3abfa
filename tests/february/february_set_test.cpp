// The February set end to end: the reading command writes each day's
// document from the `bible` program's text, the generator command builds it,
// and the build holds the document in the layout the viewer reads.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dayview/generator.hpp"
#include "kjv_text.hpp"
#include "reading_document.hpp"

namespace dayview {
namespace {

namespace fs = std::filesystem;

// The shell's `command -v` succeeds only if it finds the name, so any other status, even a shell
// that could not be started, counts as not installed.
bool bible_installed() { return std::system("command -v bible > /dev/null 2>&1") == 0; }

// Gives the exit code of a shell command, or -1 when the shell did not exit normally, which
// matches no code the tests expect. A program the shell cannot find gives 127, so an expected 1 or
// 2 also shows that the command really ran.
int run(const std::string& command) {
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep blanks and `$` in the path from the shell; the path itself must hold no
// single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Binary mode keeps each CR, LF and NUL as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id in the name keeps test programs running side by side apart. Two objects alive at
// once in one process would share the directory, and the first to go would delete it under the
// other.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("dayview-february-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    // Runs also when a failed ASSERT returns early from the test, so no documents or builds are
    // left behind.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Two digits for each day: 3 gives FEB03, 14 gives FEB14.
std::string day_name(int day) { return (day < 10 ? "FEB0" : "FEB") + std::to_string(day); }

// Each day's date line and the headings of its chapters, as the text behind
// the heading's TAB, blank and NUL: the plan's days 32 to 59 of the year.
struct DayLines {
    // Compared with the whole first record, so its TABs and blanks count; one blank fewer before a
    // two-digit day keeps the line's end in the same column.
    std::string date;
    // The chapter number is right-aligned in four columns after the book's name.
    std::vector<std::string> headings;
};

// The row for a day is found at index day - 1, so the rows must stay in date order. The chapters
// run on without a gap from one row to the next, across the ends of books too: February 27 closes
// Deuteronomy and opens Joshua.
const DayLines kFebruary[] = {
    {"\t\t\t\t   February 1", {"Leviticus  11", "Leviticus  12", "Leviticus  13", "Leviticus  14"}},
    {"\t\t\t\t   February 2", {"Leviticus  15", "Leviticus  16", "Leviticus  17"}},
    {"\t\t\t\t   February 3", {"Leviticus  18", "Leviticus  19", "Leviticus  20"}},
    {"\t\t\t\t   February 4", {"Leviticus  21", "Leviticus  22", "Leviticus  23", "Leviticus  24"}},
    {"\t\t\t\t   February 5", {"Leviticus  25", "Leviticus  26", "Leviticus  27"}},
    {"\t\t\t\t   February 6", {"Numbers   1", "Numbers   2", "Numbers   3"}},
    {"\t\t\t\t   February 7", {"Numbers   4", "Numbers   5", "Numbers   6"}},
    {"\t\t\t\t   February 8", {"Numbers   7", "Numbers   8", "Numbers   9", "Numbers  10"}},
    {"\t\t\t\t   February 9", {"Numbers  11", "Numbers  12", "Numbers  13"}},
    {"\t\t\t\t  February 10", {"Numbers  14", "Numbers  15", "Numbers  16"}},
    {"\t\t\t\t  February 11", {"Numbers  17", "Numbers  18", "Numbers  19"}},
    {"\t\t\t\t  February 12", {"Numbers  20", "Numbers  21", "Numbers  22", "Numbers  23"}},
    {"\t\t\t\t  February 13", {"Numbers  24", "Numbers  25", "Numbers  26"}},
    {"\t\t\t\t  February 14", {"Numbers  27", "Numbers  28", "Numbers  29"}},
    {"\t\t\t\t  February 15", {"Numbers  30", "Numbers  31", "Numbers  32"}},
    {"\t\t\t\t  February 16", {"Numbers  33", "Numbers  34", "Numbers  35", "Numbers  36"}},
    {"\t\t\t\t  February 17", {"Deuteronomy   1", "Deuteronomy   2", "Deuteronomy   3"}},
    {"\t\t\t\t  February 18", {"Deuteronomy   4", "Deuteronomy   5", "Deuteronomy   6"}},
    {"\t\t\t\t  February 19", {"Deuteronomy   7", "Deuteronomy   8", "Deuteronomy   9"}},
    {"\t\t\t\t  February 20", {"Deuteronomy  10", "Deuteronomy  11", "Deuteronomy  12", "Deuteronomy  13"}},
    {"\t\t\t\t  February 21", {"Deuteronomy  14", "Deuteronomy  15", "Deuteronomy  16"}},
    {"\t\t\t\t  February 22", {"Deuteronomy  17", "Deuteronomy  18", "Deuteronomy  19"}},
    {"\t\t\t\t  February 23", {"Deuteronomy  20", "Deuteronomy  21", "Deuteronomy  22"}},
    {"\t\t\t\t  February 24", {"Deuteronomy  23", "Deuteronomy  24", "Deuteronomy  25", "Deuteronomy  26"}},
    {"\t\t\t\t  February 25", {"Deuteronomy  27", "Deuteronomy  28", "Deuteronomy  29"}},
    {"\t\t\t\t  February 26", {"Deuteronomy  30", "Deuteronomy  31", "Deuteronomy  32"}},
    {"\t\t\t\t  February 27", {"Deuteronomy  33", "Deuteronomy  34", "Joshua   1"}},
    {"\t\t\t\t  February 28", {"Joshua   2", "Joshua   3", "Joshua   4", "Joshua   5"}},
};
static_assert(std::size(kFebruary) == kDaysInFebruary);

// The length is given because a plain literal would end at the NUL, leaving TAB and blank, with
// which verse lines begin too.
const std::string kHeadingStart("\t \0", 3);

TEST(ReadingCommand, RefusesABadCommandLineAndWritesNothing) {
    TempDir dir;
    const fs::path out = dir.path() / "OUT.TXT";
    const std::string command = std::string(DAYVIEW_READING_COMMAND) + " ";
    // 0 and 29 lie just outside the month: a well-formed number out of range gives 1, while a
    // malformed command line gives 2.
    EXPECT_EQ(run(command + "0 -o " + quoted(out)), 1);
    EXPECT_EQ(run(command + "29 -o " + quoted(out)), 1);
    EXPECT_EQ(run(command + "1x -o " + quoted(out)), 2);
    EXPECT_EQ(run(command + "1 " + quoted(out)), 2);
    EXPECT_EQ(run(command + "1"), 2);
    // Without the bible program the text cannot be read: a failure, not an empty document.
    EXPECT_EQ(run("PATH=/nonexistent " + command + "1 -o " + quoted(out)), 1);
    // All the runs name the same output, so one look at the end shows that none of them left a
    // file, not even an empty one.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

class KjvReading : public ::testing::Test {
protected:
    // A skip here keeps the test body from running. The command line test above does not use this
    // fixture, so it runs with or without the program.
    void SetUp() override {
        if (!bible_installed()) GTEST_SKIP() << "the bible program (Debian package bible-kjv) is not installed";
    }
};

TEST_F(KjvReading, ChapterVersesAreTheChapterInOrder) {
    const Book leviticus{"Leviticus", "Lev", 27};
    const auto lev11 = chapter_verses({&leviticus, 11});
    ASSERT_EQ(lev11.size(), 47u);
    EXPECT_EQ(lev11[0], "And the LORD spake unto Moses and to Aaron, saying unto them,");
    const Book psalms{"Psalms", "Psa", 150};
    // Chapter and verse numbers both reach three digits here.
    EXPECT_EQ(chapter_verses({&psalms, 119}).size(), 176u);
}

TEST_F(KjvReading, BookTableMatchesThePackage) {
    // Every book's last chapter is there under its abbreviation, and the one
    // after it is not (bible would give the last chapter again instead).
    for (int n = 1; n <= kChaptersInBible; ++n) {
        const ChapterRef ref = chapter_at(n);
        // Only a book's last chapter goes on to the two reads below, which together pin the
        // table's chapter count from both sides.
        if (ref.chapter != ref.book->chapters) continue;
        EXPECT_NO_THROW(chapter_verses(ref)) << ref.book->name;
        EXPECT_THROW(chapter_verses({ref.book, ref.chapter + 1}), std::runtime_error) << ref.book->name;
    }
}

TEST_F(KjvReading, EveryDayOfFebruaryBuildsInTheViewersLayout) {
    TempDir dir;
    for (int day = 1; day <= kDaysInFebruary; ++day) {
        SCOPED_TRACE("February " + std::to_string(day));
        const std::string name = day_name(day);
        const fs::path document = dir.path() / (name + ".TXT");
        const fs::path build = dir.path() / (name + ".EXE");
        // ASSERT, since the steps below need the file; a failure ends the test for the remaining
        // days as well.
        ASSERT_EQ(run(std::string(DAYVIEW_READING_COMMAND) + " " + std::to_string(day) + " -o " + quoted(document)), 0);
        ASSERT_EQ(run(std::string(DAYVIEW_BUILD_COMMAND) + " --clone-name " + name + ".TXT " + quoted(document) +
                      " -o " + quoted(build)),
                  0);

        const std::string text = read_file(document);
        const std::vector<std::string> records = read_document(document.string(), text, Encoding::cp437);
        Settings settings;
        // The one setting given on the build's command line; the others must come back from the
        // build at their defaults.
        settings.doc_file_name = name + ".TXT";
        EXPECT_TRUE(validate(document.string(), records, settings).empty()) << "warnings";

        const std::string bytes = read_file(build);
        const BuildInfo info = read_build_info({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_EQ(info.settings, settings);
        EXPECT_EQ(info.records, records);

        // Date line, three blanks, then the first heading at line 4.
        const DayLines& want = kFebruary[day - 1];
        // Covers the fixed records 0 to 4 read below, with room for the blank line after the
        // heading and a first line of text.
        ASSERT_GT(records.size(), 6u);
        EXPECT_EQ(records[0], want.date);
        EXPECT_EQ(records[1], " ");
        EXPECT_EQ(records[2], " ");
        EXPECT_EQ(records[3], " ");
        EXPECT_EQ(records[4], kHeadingStart + want.headings.front());

        std::vector<std::string> headings;
        int last_verse = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string& record = records[i];
            // Counts stored bytes, so a TAB is one, not the columns it spans.
            EXPECT_LE(record.size(), kMaxReadingRecord) << "line " << i;
            const bool heading = record.starts_with(kHeadingStart);
            std::size_t nuls = 0;
            for (const char c : record) {
                const auto byte = static_cast<unsigned char>(c);
                nuls += byte == 0;
                EXPECT_TRUE(byte == '\t' || byte == 0 || (byte >= 0x20 && byte < 0x7F))
                    << "line " << i << " byte " << int(byte);
            }
            // A heading's one NUL is the one in its start, so its text can hold none.
            EXPECT_EQ(nuls, heading ? 1u : 0u) << "line " << i;
            if (heading) {
                headings.push_back(record.substr(kHeadingStart.size()));
                last_verse = 0;
                ASSERT_LT(i + 1, records.size());
                EXPECT_EQ(records[i - 1], " ") << "line " << i;
                EXPECT_EQ(records[i + 1], " ") << "line " << i;
            } else if (i > 0 && record != " ") {
                // A verse line "TAB, three blanks, N. text", numbered on from the
                // last, or a continuation line "TAB, two blanks, text".
                ASSERT_TRUE(record.starts_with("\t  ") && record.size() > 3) << "line " << i;
                // The fourth byte tells the two kinds apart: a blank opens a new verse, anything
                // else continues the last one.
                if (record[3] == ' ') {
                    std::size_t end = 4;
                    while (end < record.size() && std::isdigit(static_cast<unsigned char>(record[end]))) ++end;
                    // For "12. And" the digits span 4 to 6 and must equal last_verse + 1 with
                    // last_verse at 11. Without digits the piece is empty and fails.
                    EXPECT_EQ(record.substr(4, end - 4), std::to_string(last_verse + 1)) << "line " << i;
                    EXPECT_EQ(record.substr(end, 2), ". ") << "line " << i;
                    // Counts verse lines rather than taking over the number read, so after a
                    // skipped number the following verses of the chapter fail too.
                    last_verse += 1;
                    end += 2;
                    EXPECT_TRUE(end < record.size() && record[end] != ' ') << "line " << i;
                }
            }
        }
        // Compared as whole lists, so a missing, extra or misplaced chapter fails.
        EXPECT_EQ(headings, want.headings);
    }
}

}  // namespace
}  // namespace dayview
