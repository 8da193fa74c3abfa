// Alt-F writes the clone file and Alt-H prints: the bytes they write, every
// answer to their questions and what follows it. Their write errors and the
// failed create are in the fault matrix.
#include "answers.h"
#include "dosbox.h"
#include "viewer_texts.h"

#include <filesystem>
#include <fstream>

namespace dayview_test {
namespace {

using fixtures::kCloneQuestion;
using testbed::Machine;
using testbed::Stop;

constexpr int ended = -1;

// 60 lines that name their index, with a TAB line, a chapter heading with
// its NUL and the three marker bytes among them.
std::vector<std::string> fixture() {
    std::vector<std::string> records = numbered_lines(60);
    records[2] = "a\tb";
    records[3] = std::string("\t \0Genesis   1", 14);
    records[4] =
        "\t   1. In the \xE0"
        "beginning\xE0 God \xE1"
        "created\xE1 \xE2it\xE2";
    return records;
}

// The document as clone and print write it: TABs as eight blanks wherever
// they stand, every other byte as stored, CR LF behind every line, and
// nothing else (no end-of-file byte).
std::string expected_output() {
    std::string out = "line 0\r\nline 1\r\na        b\r\n";
    out += std::string("         \0Genesis   1\r\n", 23);
    out +=
        "           1. In the \xE0"
        "beginning\xE0 God \xE1"
        "created\xE1 \xE2it\xE2\r\n";
    for (int i = 5; i < 60; ++i) out += "line " + std::to_string(i) + "\r\n";
    return out;
}

// A stretch of the cleared text area: cells of 00h on a direct screen.
std::string blank(std::size_t cells) { return std::string(cells, '\0'); }

// The viewer showing the page at line 24 (so W is 48), then the command's
// question waiting for its answer.
Machine at_question(const char* command) {
    Machine m = start_viewer(make_build(fixture()));
    give(m, "pgdn");
    EXPECT_EQ(top_line_shown(m), 24);
    give(m, command);
    EXPECT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    return m;
}

// Every answer to both questions: whether it is a yes, and the page that
// follows it after the clone question (the print question always gives the
// page back as it was).
struct AnswerCase {
    const char* answer;
    bool yes;
    int page_after_clone;
};

class QuestionAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(QuestionAnswer, CloneWritesOnYesAndGoesOnAsTheAnswerSays) {
    const AnswerCase c = GetParam();
    Machine m = at_question("alt_f");
    give(m, c.answer);
    // The bytes show through the directory only once the file is closed.
    if (c.yes)
        EXPECT_EQ(m.file("FEB01.TXT"), expected_output());
    else
        EXPECT_EQ(m.files_created(), 0u);
    EXPECT_EQ(m.open_files(), std::vector<std::string>{});
    EXPECT_TRUE(no_run_faults(m, protected_ranges(make_build(fixture()))));
    if (c.page_after_clone == ended) {
        EXPECT_EQ(m.last_stop(), Stop::terminated);
        EXPECT_EQ(m.return_code(), 0);
        return;
    }
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(top_line_shown(m), c.page_after_clone) << m.screen_dump();
}

TEST_P(QuestionAnswer, PrintPrintsOnYesAndNoAnswerEndsOrMoves) {
    const AnswerCase c = GetParam();
    Machine m = at_question("alt_h");
    give(m, c.answer);
    // No form feed behind the last line.
    EXPECT_EQ(m.printer_bytes(), c.yes ? expected_output() : "");
    EXPECT_EQ(m.open_files(), std::vector<std::string>{});
    EXPECT_TRUE(no_run_faults(m, protected_ranges(make_build(fixture()))));
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(top_line_shown(m), 24) << m.screen_dump();
}

// From the page at 24 of 60 lines: PgDn goes to 48, PgUp to 0, Up to 23,
// Down to 25, End to 36; a held left button is Up, a finished click PgDn.
INSTANTIATE_TEST_SUITE_P(Answers,
                         QuestionAnswer,
                         ::testing::Values(AnswerCase{"Y", true, 24},
                                           AnswerCase{"y", true, 24},
                                           AnswerCase{"shift_f6", true, 24},
                                           AnswerCase{"alt_2", true, 24},
                                           AnswerCase{"n", false, 24},
                                           AnswerCase{"enter", false, 24},
                                           AnswerCase{"space", false, 24},
                                           AnswerCase{"f1", false, 24},
                                           AnswerCase{"esc", false, ended},
                                           AnswerCase{"right_button", false, ended},
                                           AnswerCase{"pgdn", false, 48},
                                           AnswerCase{"pgup", false, 0},
                                           AnswerCase{"up", false, 23},
                                           AnswerCase{"down", false, 25},
                                           AnswerCase{"home", false, 0},
                                           AnswerCase{"end", false, 36},
                                           AnswerCase{"left_held", false, 23},
                                           AnswerCase{"left_click", false, 48},
                                           AnswerCase{"motion_down", false, 25},
                                           AnswerCase{"motion_up", false, 23}),
                         [](const auto& info) { return std::string(info.param.answer); });

TEST(Clone, QuestionInTheClearedTextAreaWithTheStatusLineKept) {
    Machine m = start_viewer(make_build(fixture()));
    const std::string status = m.row_text(24);
    give(m, "alt_f");
    for (int row = 0; row < 24; ++row) {
        // The direct form of the clear fills with 00h.
        const std::string expected = row == 10 ? blank(5) + kCloneQuestion + blank(7) : blank(80);
        EXPECT_EQ(m.row_text(row), expected) << "row " << row;
        for (int col = 0; col < 80; ++col) ASSERT_EQ(m.cell(row, col).attr, 0x1F) << row << "," << col;
    }
    EXPECT_EQ(m.row_text(24), status);
    EXPECT_TRUE(m.cursor().hidden());
    EXPECT_EQ(m.cursor().row, 10);
    EXPECT_EQ(m.cursor().col, 73);
}

TEST(Clone, FileIsTheDocumentAndASecondCloneReplacesTheFirst) {
    const auto build = make_build(fixture());
    Machine m = start_viewer(build);
    // A longer file of that name is there already: the create truncates it.
    std::ofstream(m.folder() / "FEB01.TXT") << std::string(4000, 'x');
    for (const char* yes : {"alt_f y", "alt_f Y"}) {
        give(m, yes);
        ASSERT_EQ(m.last_stop(), Stop::idle);
        EXPECT_EQ(m.file("FEB01.TXT"), expected_output());
    }
    EXPECT_EQ(m.files_created(), 2u);
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

// A program has 15 handles for its files: a clone that kept its file open
// would find its file empty, and from the 16th on could not create it.
TEST(Clone, SixteenInOneRunEachWriteTheFile) {
    const auto build = make_build(fixture());
    Machine m = start_viewer(build);
    for (int clone = 1; clone <= 16; ++clone) {
        std::filesystem::remove(m.folder() / "FEB01.TXT");
        give(m, "alt_f y");
        ASSERT_EQ(m.last_stop(), Stop::idle) << "clone " << clone;
        ASSERT_EQ(m.file("FEB01.TXT"), expected_output()) << "clone " << clone << "\n" << m.screen_dump();
        EXPECT_EQ(top_line_shown(m), 0) << "clone " << clone << "\n" << m.screen_dump();
    }
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

TEST(Clone, NameFromTheSettingsBlock) {
    dayview::Settings settings;
    settings.doc_file_name = "MAR15.DOC";
    Machine m = start_viewer(make_build(fixture(), settings));
    give(m, "alt_f y");
    EXPECT_EQ(m.file("MAR15.DOC"), expected_output());
    EXPECT_EQ(m.files_created(), 1u);
}

// The clone file as DOSBox's DOS writes it, for the same keys.
TEST(CloneInDosbox, SameBytesAndTheSecondCloneReplacesTheFirst) {
    SKIP_WITHOUT_DOSBOX();
    const auto build = make_build(fixture());
    const std::string alt_f = std::string("\0\x21", 2);
    const auto once = run_in_dosbox(build, alt_f + "y\x1B");
    EXPECT_EQ(once.files.at("FEB01.TXT"), expected_output());
    EXPECT_EQ(once.return_code, 0);
    const auto twice = run_in_dosbox(build, alt_f + "Y" + alt_f + "y\x1B");
    EXPECT_EQ(twice.files.at("FEB01.TXT"), expected_output());
    const auto no = run_in_dosbox(build, alt_f + "n\x1B");
    EXPECT_TRUE(no.files.empty());
    EXPECT_EQ(no.return_code, 0);
}

}  // namespace
}  // namespace dayview_test
