// Page drawing on the real build: the direct page into video memory with its
// TABs and marker spans, the standard-output page byte for byte (against
// DOSBox too), and the retrace waits of "/c".
#include "case_names.h"
#include "dosbox.h"
#include "navigate_script.h"
#include "screen_fixture.h"
#include "viewer_run.h"

namespace dayview_test {
namespace {

using testbed::Cell;
using testbed::Config;
using testbed::Machine;
using testbed::Stop;

// The default settings' attributes.
constexpr uint8_t T = 0x1F, M1 = 0x20, M2 = 0x50, M3 = 0x07;
// A text-area cell that no line reached: the direct clear's 00h in text_attr.
constexpr Cell empty{0x00, T};

Cells blanks(uint8_t attr) { return cells("        ", attr); }

// "L0", "L1", ...
std::string line_name(unsigned index) {
    std::string name = "L";
    name += std::to_string(index);
    return name;
}

// Lines named by their index, with some of them given.
std::vector<std::string> lines(unsigned count, std::map<unsigned, std::string> given = {}) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(given.count(i) ? given[i] : line_name(i));
    return out;
}

Cells line_cells(unsigned index) { return cells(line_name(index), T); }

struct DirectCase {
    const char* name;
    std::vector<std::string> records;
    const char* keys;         // before the page looked at
    std::vector<Cells> rows;  // from row 0; the rows below them stay empty
    uint16_t current_line;    // after the draw
    dayview::Settings settings = {};
    Config config = {};
    Cell empty_cell = empty;
};

std::ostream& operator<<(std::ostream& out, const DirectCase& c) { return out << c.name; }

class DirectPage : public testing::TestWithParam<DirectCase> {};

TEST_P(DirectPage, CellsAndAttributes) {
    const DirectCase& c = GetParam();
    const auto build = make_build(c.records, c.settings);
    Machine m = start_viewer(build, "", c.config);
    queue_keys(m, c.keys);
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(row_is(m, row, row < int(c.rows.size()) ? c.rows[row] : Cells{}, c.empty_cell));
    }
    EXPECT_EQ(m.peek16("current_line"), c.current_line);
    EXPECT_EQ(m.row_text(24).substr(0, 9), " ESC:Exit") << "row 24 is not the page's";
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

std::vector<Cells> rows_of_lines(unsigned first, unsigned last) {
    std::vector<Cells> rows;
    for (unsigned i = first; i < last; ++i) rows.push_back(line_cells(i));
    return rows;
}

dayview::Settings equal_markers() {
    dayview::Settings s;
    s.mark2_char = s.mark1_char;  // the first of two equal markers acts
    s.mark3_char = 0x09;          // a TAB before it is any marker
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Pages,
    DirectPage,
    testing::Values(
        DirectCase{"one-line document", {"only"}, "", {cells("only", T)}, 1},
        DirectCase{"short first page", lines(5), "", rows_of_lines(0, 5), 5},
        DirectCase{"short last page", lines(30), "pgdn", rows_of_lines(24, 30), 30},
        DirectCase{"full page exactly 24 before the end", lines(48), "pgdn", rows_of_lines(24, 48), 48},
        // The empty record draws nothing and keeps the span open.
        DirectCase{
            "empty record", {"\xE0x", "", "y\xE0z"}, "", {cells("x", M1), {}, cells("y", M1) + cells("z", T)}, 3},
        DirectCase{"TAB after 3 characters", {"abc\td"}, "", {cells("abc", T) + blanks(T) + cells("d", T)}, 1},
        DirectCase{"marker pairs",
                   {"a\xE0"
                    "b\xE0"
                    "c\xE1"
                    "d\xE1"
                    "e\xE2"
                    "f\xE2"
                    "g"},
                   "",
                   {cells("a", T) + cells("b", M1) + cells("c", T) + cells("d", M2) + cells("e", T) + cells("f", M3) +
                    cells("g", T)},
                   1},
        DirectCase{"a marker inside another span switches to its own",
                   {"\xE0"
                    "a\xE1"
                    "b\xE1"
                    "c"},
                   "",
                   {cells("a", M1) + cells("b", M2) + cells("c", T)},
                   1},
        DirectCase{"00h is a cell of its own",
                   {"\xE0x", std::string("\0y", 2)},
                   "",
                   {cells("x", M1), cells(std::string("\0y", 2), M1)},
                   2},
        DirectCase{"span across a line end, TAB blanks included",
                   {"a\xE0"
                    "b",
                    "\tc\xE0"
                    "d"},
                   "",
                   {cells("a", T) + cells("b", M1), blanks(M1) + cells("c", M1) + cells("d", T)},
                   2},
        // Line 20 opens a span; the page at 24 starts over in screen_attr, so
        // the closing marker on line 26 opens one, which runs to the page's end.
        DirectCase{"page starting inside a span",
                   lines(30,
                         {{20, "\xE0open"},
                          {26,
                           "close\xE0"
                           "after"}}),
                   "pgdn",
                   {line_cells(24),
                    line_cells(25),
                    cells("close", T) + cells("after", M1),
                    cells("L27", M1),
                    cells("L28", M1),
                    cells("L29", M1)},
                   30},
        DirectCase{"equal marker bytes and a marker byte of 09h",
                   {"\xE0"
                    "a\xE0"
                    "b",
                    "\tc"},
                   "",
                   {cells("a", M1) + cells("b", T), blanks(T) + cells("c", T)},
                   2,
                   equal_markers()},
        // A closing marker goes back to text_attr, not to the attribute the
        // page began in: they differ only where screen_attr stays 07h.
        DirectCase{"monochrome span closes to text_attr",
                   {"a\xE0"
                    "b\xE0"
                    "c"},
                   "",
                   {cells("a", 0x07) + cells("b", M1) + cells("c", T)},
                   1,
                   {},
                   monochrome()},
        // Monochrome: the page starts in screen_attr 07h, which is mark3_attr,
        // so mark3 switches to text_attr and back; the clear is still text_attr.
        DirectCase{"monochrome start in 07h",
                   {"a\xE2"
                    "b\xE2"
                    "c",
                    "d"},
                   "",
                   {cells("a", 0x07) + cells("b", T) + cells("c", 0x07), cells("d", 0x07)},
                   2,
                   {},
                   monochrome()}),
    NameByText{});

// "/c": one wait before the clear and one before each character cell; TAB
// blanks, markers and empty records wait for nothing. A display always in
// retrace answers every wait with one read.
TEST(RetraceWaits, OneBeforeTheClearAndOneBeforeEachCharacterCell) {
    const std::vector<std::string> records = {"ab\tc",
                                              "\xE0"
                                              "d\xE0",
                                              "",
                                              "\t"};
    struct Case {
        const char* tail;
        uint64_t reads;
    };
    for (const Case c : {Case{"", 1}, Case{" /c", 1 + 1 + 4}}) {
        SCOPED_TRACE(c.tail);
        Machine m = start_viewer(make_build(records), c.tail);
        ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
        // The first read is the start-up blanking's.
        EXPECT_EQ(m.retrace_reads(), c.reads);
        EXPECT_TRUE(row_is(m, 0, cells("ab", T) + blanks(T) + cells("c", T), empty));
        EXPECT_TRUE(row_is(m, 1, cells("d", M1), empty));
        EXPECT_TRUE(row_is(m, 3, blanks(T), empty));
        m.key(' ');  // no redraw: nothing waits
        m.run();
        EXPECT_EQ(m.retrace_reads(), c.reads);
        queue_keys(m, "home");  // a redraw waits as much again
        m.run();
        EXPECT_EQ(m.retrace_reads(), c.reads + (c.reads - 1));
    }
}

// What standard-output pages are made of: a TAB line, an empty record, marker
// bytes, a line whose TABs take it past 80 columns but is stored in 12 bytes,
// and lines stored in 79 and 80 bytes.
const std::string line79(79, 'n');
const std::string line80 = [] {
    std::string s;
    for (int i = 0; i < 8; ++i) s += "0123456789";
    return s;
}();
const std::vector<std::string> stdout_records = {
    "abc", "\tx", "", "\xE0m\xE1", std::string(10, '\t') + "ab", line79, line80, "tail"};
const std::string stdout_page = "abc\r\n" + std::string(8, ' ') + "x\r\n" + "\r\n" + "\xE0m\xE1\r\n" +
                                std::string(80, ' ') + "ab\r\n" + line79 + "\r\n" + line80 + "tail\r\n";

TEST(StdoutPage, ExactBytesAndTheScreenLeftToTheStatusLine) {
    const auto build = make_build(stdout_records);
    const Machine m = start_viewer(build, " /s", redirected());
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.stdout_bytes(), stdout_page);
    EXPECT_TRUE(buffer_is(m, 0, 24 * 80, Cell{' ', T}));
    EXPECT_EQ(m.row_text(24).substr(0, 9), " ESC:Exit");
    EXPECT_EQ(m.cursor().row, 0);
    EXPECT_EQ(m.cursor().col, 0);
    EXPECT_EQ(m.peek16("current_line"), stdout_records.size());
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

std::string stdout_lines(unsigned first, unsigned last) {
    std::string out;
    for (unsigned i = first; i < last; ++i) out += line_name(i) + "\r\n";
    return out;
}

TEST(StdoutPage, ShortLastPageWritesOnlyItsLines) {
    Machine m = start_viewer(make_build(lines(26)), " /s", redirected());
    queue_keys(m, "pgdn");
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.stdout_bytes(), stdout_lines(0, 24) + stdout_lines(24, 26));
    EXPECT_EQ(m.peek16("current_line"), 26);
}

TEST(StdoutPageInDosbox, SameBytesAsTheVirtualPc) {
    SKIP_WITHOUT_DOSBOX();
    std::vector<std::string> records = stdout_records;
    for (const std::string& line : lines(30)) records.push_back(line);
    const auto build = make_build(records);
    const std::string keys = key_bytes("pgdn esc");

    Machine m = start_viewer(build, " /s", redirected());
    m.type(keys);
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::terminated) << m.screen_dump();

    DosboxOptions options;
    options.tail = " /s";
    const DosboxRun run = run_in_dosbox(build, keys, options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.stdout_bytes, m.stdout_bytes());
    EXPECT_EQ(run.stdout_bytes.substr(0, stdout_page.size()), stdout_page);
}

// On the console every byte lands in a cell that keeps the clear's
// attribute: markers are characters and push the line right, an 80-byte
// line wraps by itself into the next row, a 79-byte line gets its line end.
TEST(StdoutPage, OnTheConsole) {
    const std::vector<std::string> records = {line80, "next", line79, "after", "\xE0m", "\tx"};
    const Machine m = start_viewer(make_build(records), " /s");
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    const Cell blank{' ', T};
    EXPECT_TRUE(row_is(m, 0, cells(line80, T), blank));
    EXPECT_TRUE(row_is(m, 1, cells("next", T), blank));
    EXPECT_TRUE(row_is(m, 2, cells(line79, T), blank));
    EXPECT_TRUE(row_is(m, 3, cells("after", T), blank));
    EXPECT_TRUE(row_is(m, 4, cells("\xE0m", T), blank));
    EXPECT_TRUE(row_is(m, 5, blanks(T) + cells("x", T), blank));
    EXPECT_TRUE(buffer_is(m, 6 * 80, 24 * 80, blank));
    EXPECT_EQ(m.row_text(24).substr(0, 9), " ESC:Exit");
    EXPECT_EQ(m.cursor().row, 0);
    EXPECT_EQ(m.cursor().col, 0);
}

TEST(StdoutPage, AfterASearchHitTheCursorStandsAtItsRowAndByteOffset) {
    std::vector<std::string> records = lines(40);
    records[30] = "\tL30 needle";  // byte offset 5, screen column 12
    Machine m = start_viewer(make_build(records), " /s");
    queue_keys(m, "f needle enter");
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    ASSERT_EQ(m.peek16("page_top"), 24);
    EXPECT_EQ(m.cursor().row, 6);
    EXPECT_EQ(m.cursor().col, 5);
}

}  // namespace
}  // namespace dayview_test
