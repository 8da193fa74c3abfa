// The line records read in place: the walk from record 1 over records of any
// length, and the TAB expansion into the 128-byte line buffer, seen where a
// user sees them (the page, standard output, the clone file).
#include "navigate_script.h"
#include "screen_fixture.h"
#include "viewer_run.h"

namespace dayview_test {
namespace {

using testbed::Machine;
using testbed::Stop;

// A 254-byte record is stepped over by its length byte: the page at line 24
// shows the last record, which ends with the image's last byte.
TEST(LineRecords, TheWalkStepsOverALongRecordToTheLastOne) {
    std::vector<std::string> records = numbered_lines(25);
    records[1] = std::string(254, 'x');
    records[24] = "the last line";
    const auto build = make_build(records);
    ASSERT_EQ(build.back(), 'e');
    const ProtectedRanges ranges = protected_ranges(build);

    Machine m = start_viewer(build);
    EXPECT_EQ(m.row_text(0).substr(0, 6), "line 0");
    queue_keys(m, "pgdn");
    ASSERT_EQ(m.run().stop, Stop::idle) << m.last_detail();
    EXPECT_EQ(m.peek16("page_top"), 24);
    EXPECT_EQ(m.row_text(0).substr(0, 14), std::string("the last line") + '\0');
    EXPECT_TRUE(no_run_faults(m, ranges));
}

// What expand_tabs makes of a line, through the standard-output page: a TAB
// is 8 blanks wherever it stands, every other byte (NUL and markers too) is
// copied, and 16 TABs fill the 128-byte buffer exactly without spilling
// into the image behind it.
TEST(LineRecords, TabsExpandToEightBlanksAndFillTheBufferExactly) {
    const std::vector<std::string> records = {
        " ", "\t", "ab\tc", std::string(16, '\t'), std::string("\0\xE0\xE1\xE2", 4)};
    const auto build = make_build(records);
    Machine m = start_viewer(build, " /s", redirected());
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.last_detail();
    const std::string crlf = "\r\n";
    EXPECT_EQ(m.stdout_bytes(),
              " " + crlf + std::string(8, ' ') + crlf + "ab" + std::string(8, ' ') + "c" + crlf +
                  std::string(128, ' ') + crlf + std::string("\0\xE0\xE1\xE2", 4) + crlf);
    EXPECT_TRUE(m.program_writes_in(0x100, 0x103).empty()) << "the entry jump was overwritten";
    EXPECT_TRUE(no_run_faults(m, protected_ranges(build)));
}

// A record of length 0 expands to nothing: the clone holds only its line end.
TEST(LineRecords, AnEmptyRecordExpandsToNothing) {
    const std::vector<std::string> records = {"a", "", "b"};
    Machine m = start_viewer(make_build(records));
    queue_keys(m, "alt_f y");
    ASSERT_EQ(m.run().stop, Stop::idle) << m.last_detail();
    EXPECT_EQ(m.file("FEB01.TXT"), "a\r\n\r\nb\r\n");
}

}  // namespace
}  // namespace dayview_test
