// The console and standard output of the virtual PC held against DOSBox: the
// same program, the same keys, the same screen cells, bytes and return code.
// Two known differences stay out of the program: DOSBox's console puts a CR
// before a LF that follows no CR, and fills a scrolled-in row with 07h where
// the BIOS takes the attribute of the cell under the cursor.
#include "dosbox.h"
#include "test_programs.h"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

constexpr std::string_view keys("\0\x51", 2);  // PgDn, as standard input gives it

TEST(TestbedAgainstDosbox, ConsoleScreenCursorInputAndReturnCode) {
    SKIP_WITHOUT_DOSBOX();
    for (const bool redirected : {false, true}) {
        SCOPED_TRACE(redirected ? "stdout redirected" : "console");
        testbed::Machine machine = load_test_program("console", "", {.stdout_redirected = redirected});
        machine.type(keys);
        ASSERT_EQ(machine.run().stop, testbed::Stop::terminated) << machine.screen_dump();
        const DosboxRun dosbox = run_in_dosbox(test_program("console"), keys, {.redirect_stdout = redirected});
        ASSERT_FALSE(dosbox.timed_out);
        EXPECT_EQ(dosbox.return_code, 42);
        EXPECT_EQ(machine.return_code(), 42);
        ASSERT_TRUE(dosbox.files.count("SCREEN.BIN"));
        const std::string ours = *machine.file("SCREEN.BIN");
        const std::string theirs = dosbox.files.at("SCREEN.BIN");
        ASSERT_EQ(ours.size(), 4004u);
        EXPECT_EQ(ours.substr(4002), keys);
        ASSERT_EQ(theirs.size(), 4004u);
        for (std::size_t i = 0; i < 4000; i += 2)
            EXPECT_EQ(ours.substr(i, 2), theirs.substr(i, 2)) << "row " << i / 160 << " column " << i % 160 / 2 << "\n"
                                                              << machine.screen_dump();
        EXPECT_EQ(ours.substr(4000), theirs.substr(4000)) << "cursor row, column, the two bytes read";
        EXPECT_EQ(machine.stdout_bytes(), dosbox.stdout_bytes);
    }
}

}  // namespace
}  // namespace dayview_test
