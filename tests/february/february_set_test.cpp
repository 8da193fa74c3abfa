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

bool bible_installed() { return std::system("command -v bible > /dev/null 2>&1") == 0; }

int run(const std::string& command) {
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("dayview-february-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string day_name(int day) { return (day < 10 ? "FEB0" : "FEB") + std::to_string(day); }

TEST(ReadingCommand, RefusesABadCommandLineAndWritesNothing) {
    TempDir dir;
    const fs::path out = dir.path() / "OUT.TXT";
    const std::string command = std::string(DAYVIEW_READING_COMMAND) + " ";
    EXPECT_EQ(run(command + "0 -o " + quoted(out)), 1);
    EXPECT_EQ(run(command + "29 -o " + quoted(out)), 1);
    EXPECT_EQ(run(command + "1x -o " + quoted(out)), 2);
    EXPECT_EQ(run(command + "1 " + quoted(out)), 2);
    EXPECT_EQ(run(command + "1"), 2);
    // Without the bible program the text cannot be read: a failure, not an empty document.
    EXPECT_EQ(run("PATH=/nonexistent " + command + "1 -o " + quoted(out)), 1);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

class KjvReading : public ::testing::Test {
protected:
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
    EXPECT_EQ(chapter_verses({&psalms, 119}).size(), 176u);
}

TEST_F(KjvReading, BookTableMatchesThePackage) {
    // Every book's last chapter is there under its abbreviation, and the one
    // after it is not (bible would give the last chapter again instead).
    for (int n = 1; n <= kChaptersInBible; ++n) {
        const ChapterRef ref = chapter_at(n);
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
        ASSERT_EQ(run(std::string(DAYVIEW_READING_COMMAND) + " " + std::to_string(day) + " -o " + quoted(document)), 0);
        ASSERT_EQ(run(std::string(DAYVIEW_BUILD_COMMAND) + " --clone-name " + name + ".TXT " + quoted(document) +
                      " -o " + quoted(build)),
                  0);

        const std::string text = read_file(document);
        const std::vector<std::string> records = read_document(document.string(), text, Encoding::cp437);
        Settings settings;
        settings.doc_file_name = name + ".TXT";
        EXPECT_TRUE(validate(document.string(), records, settings).empty()) << "warnings";

        const std::string bytes = read_file(build);
        const BuildInfo info = read_build_info({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_EQ(info.settings, settings);
        EXPECT_EQ(info.records, records);
        ASSERT_LE(records.size(), kMaxLines);

        // Date line, three blanks, then the first heading at line 4.
        const auto chapters = chapters_of_day(kDaysBeforeFebruary + day);
        ASSERT_GT(records.size(), 6u);
        EXPECT_EQ(records[0], date_line(day));
        EXPECT_EQ(records[1], " ");
        EXPECT_EQ(records[2], " ");
        EXPECT_EQ(records[3], " ");
        EXPECT_EQ(records[4], heading_line(chapters.front()));

        std::vector<std::string> headings;
        int last_verse = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string& record = records[i];
            EXPECT_GE(record.size(), 1u) << "line " << i;
            EXPECT_LE(record.size(), kMaxReadingRecord) << "line " << i;
            const bool heading = record.starts_with(std::string("\t \0", 3));
            std::size_t nuls = 0;
            for (const char c : record) {
                const auto byte = static_cast<unsigned char>(c);
                nuls += byte == 0;
                EXPECT_TRUE(byte == '\t' || byte == 0 || (byte >= 0x20 && byte < 0x7F))
                    << "line " << i << " byte " << int(byte);
            }
            EXPECT_EQ(nuls, heading ? 1u : 0u) << "line " << i;
            if (heading) {
                headings.push_back(record);
                last_verse = 0;
                ASSERT_LT(i + 1, records.size());
                EXPECT_EQ(records[i - 1], " ") << "line " << i;
                EXPECT_EQ(records[i + 1], " ") << "line " << i;
            } else if (i > 0 && record != " ") {
                // A verse line "TAB, three blanks, N. text", numbered on from the
                // last, or a continuation line "TAB, two blanks, text".
                ASSERT_TRUE(record.starts_with("\t  ") && record.size() > 3) << "line " << i;
                if (record[3] == ' ') {
                    std::size_t end = 4;
                    while (end < record.size() && std::isdigit(static_cast<unsigned char>(record[end]))) ++end;
                    EXPECT_EQ(record.substr(4, end - 4), std::to_string(last_verse + 1)) << "line " << i;
                    EXPECT_EQ(record.substr(end, 2), ". ") << "line " << i;
                    last_verse += 1;
                    end += 2;
                    EXPECT_TRUE(end < record.size() && record[end] != ' ') << "line " << i;
                }
            }
        }
        std::vector<std::string> expected_headings;
        for (const ChapterRef& ref : chapters) expected_headings.push_back(heading_line(ref));
        EXPECT_EQ(headings, expected_headings);
    }
}

}  // namespace
}  // namespace dayview
