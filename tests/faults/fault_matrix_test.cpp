// The fault matrix: writes that fail or fall short in a clone, a print and
// the hard copy, a create that fails, no mouse driver, each kind of display
// adapter and a retrace bit that never sets. Each must end as the program
// promises: a failed or short write of a line or of its CR LF shows
// "DOS Write Error." and ends the program, keeping every byte written before
// it and writing nothing after; a failed create says so, waits for a key and
// repaints the page; the hard copy goes on past its failures; the retrace
// wait gives up after a bounded number of reads.
#include "../soak/soak_run.h"
#include "../viewer/screen_fixture.h"
#include "documents.h"
#include "oracle.h"
#include "viewer_texts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dayview_soak {
namespace {

using namespace fixtures;
using testbed::Cell;
using testbed::Config;
using testbed::Machine;
using testbed::Stop;
using testbed::WriteFault;

constexpr uint16_t printer_handle = 4, clone_handle = 5;  // the virtual PC's first file handle
constexpr unsigned kLines = 25;
constexpr uint8_t text_attr = 0x1F;

// The three forms the cleared text area can take under a question.
enum class Screen { colour, stdout_pages, monochrome };
const char* const screen_names[] = {"colour", "stdout_pages", "monochrome"};

Config machine_for(Screen screen) { return screen == Screen::monochrome ? dayview_test::monochrome() : Config{}; }
const char* tail_for(Screen screen) { return screen == Screen::stdout_pages ? " /s" : ""; }

// The cleared text area: 00h cells on a direct screen, blanks through the BIOS.
std::string blank(Screen screen, std::size_t cells) {
    return std::string(cells, screen == Screen::stdout_pages ? ' ' : '\0');
}

std::string services_and_memory(const Machine& m) {
    std::string why = unexpected_services(m);
    if (const auto kept = dayview_test::no_run_faults(m, fixture(kLines).ranges); !kept) why += kept.message();
    return why;
}

// Start-up's border and mode register, untouched by a write error's exit.
void expect_start_up_border(const Machine& m, Screen screen) {
    if (screen == Screen::monochrome) {
        EXPECT_EQ(m.border_sets(), 0u);
        EXPECT_TRUE(m.mode_writes().empty());
    } else {
        EXPECT_EQ(m.border_sets(), 1u);
        EXPECT_EQ(m.border(), text_attr >> 4);
        EXPECT_EQ(m.mode_writes(), std::vector<uint8_t>{0x09});
    }
}

// ---- write faults of the clone and the print command

enum class Part { text, crlf };

struct WriteCase {
    const char* name;
    unsigned line;  // 1-based
    Part part;
    WriteFault::Kind kind;
    int written;  // a short write's count; -1: half the line
};

const WriteCase write_cases[] = {
    {"first_line_fails", 1, Part::text, WriteFault::Kind::fail, 0},
    {"first_crlf_fails", 1, Part::crlf, WriteFault::Kind::fail, 0},
    {"middle_line_fails", 13, Part::text, WriteFault::Kind::fail, 0},
    {"last_line_fails", kLines, Part::text, WriteFault::Kind::fail, 0},
    {"middle_crlf_fails", 13, Part::crlf, WriteFault::Kind::fail, 0},
    {"last_crlf_fails", kLines, Part::crlf, WriteFault::Kind::fail, 0},
    {"first_line_half_written", 1, Part::text, WriteFault::Kind::short_write, -1},
    {"middle_line_two_bytes_written", 13, Part::text, WriteFault::Kind::short_write, 2},
    {"middle_line_writes_nothing", 13, Part::text, WriteFault::Kind::short_write, 0},
    {"middle_crlf_half_written", 13, Part::crlf, WriteFault::Kind::short_write, 1},
    {"last_crlf_half_written", kLines, Part::crlf, WriteFault::Kind::short_write, 1},
};

struct WriteFaultCase {
    bool clone;
    WriteCase fault;
    Screen screen;
};

std::vector<WriteFaultCase> write_fault_cases() {
    std::vector<WriteFaultCase> cases;
    for (const bool clone : {true, false})
        for (const WriteCase& c : write_cases)
            cases.push_back({clone, c, Screen(cases.size() % 3)});  // each screen sees each kind
    return cases;
}

std::ostream& operator<<(std::ostream& out, const WriteFaultCase& c) {
    return out << (c.clone ? "clone_" : "print_") << c.fault.name << "_" << screen_names[int(c.screen)];
}

std::string write_fault_name(const ::testing::TestParamInfo<WriteFaultCase>& info) {
    return (std::ostringstream() << info.param).str();
}

// The output that reached the file or the printer: every line before the
// faulty write whole, and of that write what DOS took.
std::string kept_output(const WriteCase& c) {
    const std::vector<std::string>& records = fixture(kLines).records;
    const std::string before =
        written_document(std::vector<std::string>(records.begin(), records.begin() + (c.line - 1)));
    const std::string line = written_document({records[c.line - 1]});  // with its CR LF
    const std::size_t text = line.size() - 2;
    const std::size_t took = c.kind == WriteFault::Kind::fail ? 0 : c.written < 0 ? text / 2 : std::size_t(c.written);
    return before + line.substr(0, (c.part == Part::crlf ? text : 0) + took);
}

class WriteFaults : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(WriteFaults, EndWithTheMessageKeepingWhatWasWritten) {
    const WriteFaultCase& p = GetParam();
    const WriteCase& c = p.fault;
    const std::size_t text = written_document({fixture(kLines).records[c.line - 1]}).size() - 2;
    Config config = machine_for(p.screen);
    config.write_faults.push_back({p.clone ? clone_handle : printer_handle,
                                   2 * c.line - (c.part == Part::text ? 1 : 0),
                                   c.kind,
                                   5,
                                   uint16_t(c.written < 0 ? text / 2 : unsigned(c.written))});
    Machine m = dayview_test::start_viewer(fixture(kLines).build, tail_for(p.screen), config);
    const std::string status = m.row_text(24);
    m.extended_key(p.clone ? testbed::scan::alt_f : testbed::scan::alt_h);
    m.run();
    m.type("y");
    m.run();

    ASSERT_EQ(m.last_stop(), Stop::terminated) << m.last_detail() << "\n" << m.screen_dump();
    EXPECT_EQ(m.return_code(), 0);
    const std::string kept = kept_output(c);
    if (p.clone) {
        EXPECT_EQ(m.file("FEB01.TXT"), kept);
        EXPECT_EQ(m.printer_bytes(), "");
        // Behind the question from column 73, on past the row's end.
        EXPECT_EQ(m.row_text(10), blank(p.screen, 5) + kCloneQuestion + "DOS Wri");
        EXPECT_EQ(m.row_text(11), "te Error." + blank(p.screen, 71));
        EXPECT_EQ(m.cursor().row, 12);
    } else {
        EXPECT_EQ(m.printer_bytes(), kept);
        EXPECT_EQ(m.files_created(), 0u);
        EXPECT_EQ(m.row_text(10), blank(p.screen, 29) + kPrintQuestion + "DOS Write Error." + blank(p.screen, 13));
        EXPECT_EQ(m.cursor().row, 11);
    }
    for (int row = 0; row < 24; ++row) {
        if (row != 10 && !(p.clone && row == 11)) {
            EXPECT_EQ(m.row_text(row), blank(p.screen, 80)) << row;
        }
        for (int col = 0; col < 80; ++col) ASSERT_EQ(m.cell(row, col).attr, text_attr) << row << "," << col;
    }
    EXPECT_EQ(m.row_text(24), status);
    EXPECT_EQ(m.cursor().col, 0);
    EXPECT_EQ(m.cursor().start, 6);  // the shape found at start, shown again
    EXPECT_EQ(m.cursor().end, 7);
    expect_start_up_border(m, p.screen);
    // One write to the handle was the faulty one; none followed it.
    EXPECT_EQ(m.services_called().at(std::string("int 21h AH=40h BX=000") + (p.clone ? "5h" : "4h")),
              2 * c.line - (c.part == Part::text ? 1 : 0));
    EXPECT_EQ(services_and_memory(m), "");
}

INSTANTIATE_TEST_SUITE_P(Matrix, WriteFaults, ::testing::ValuesIn(write_fault_cases()), write_fault_name);

// ---- the hard copy looks at none of its writes

WriteFault printer_fault(unsigned nth, WriteFault::Kind kind, uint16_t written = 0) {
    return {printer_handle, nth, kind, 5, written};
}

struct HardCopyCase {
    const char* name;
    // Of the printer writes: record k is 2k - 1, its CR LF 2k, the form feeds 2N + 1.
    std::vector<WriteFault> faults;
    bool redirected;  // the question to standard output's file, not the screen
};

std::ostream& operator<<(std::ostream& out, const HardCopyCase& c) { return out << c.name; }

class HardCopyFaults : public ::testing::TestWithParam<HardCopyCase> {};

TEST_P(HardCopyFaults, EverythingElseStillReachesThePrinter) {
    const HardCopyCase& c = GetParam();
    Config config;
    config.stdout_redirected = c.redirected;
    config.write_faults = c.faults;
    Machine m = dayview_test::start_viewer(fixture(kLines).build, " /h", config);
    m.type("y");
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::terminated) << m.last_detail();
    EXPECT_EQ(m.return_code(), 0);
    // The records as stored, TABs and all, each write as DOS took it.
    std::string want;
    unsigned nth = 0;
    const auto write = [&](const std::string& bytes) {
        ++nth;
        std::size_t took = bytes.size();
        for (const WriteFault& f : c.faults)
            if (f.nth == nth) took = f.kind == WriteFault::Kind::fail ? 0 : f.written;
        want += bytes.substr(0, took);
    };
    for (const std::string& record : fixture(kLines).records) {
        write(record);
        write("\r\n");
    }
    write("\f\f");
    EXPECT_EQ(m.printer_bytes(), want);
    // No message: the question alone, wherever standard output goes.
    if (c.redirected)
        EXPECT_EQ(m.stdout_bytes(), kPrintQuestion);
    else
        EXPECT_EQ(m.row_text(0), kPrintQuestion + std::string(58, ' '));
    EXPECT_EQ(m.cursor().start, 6);
    EXPECT_EQ(m.cursor().end, 7);
    EXPECT_EQ(m.border_sets(), 0u);
    EXPECT_EQ(services_and_memory(m), "");
}

INSTANTIATE_TEST_SUITE_P(
    Matrix,
    HardCopyFaults,
    ::testing::Values(HardCopyCase{"first_record_fails", {printer_fault(1, WriteFault::Kind::fail)}, false},
                      HardCopyCase{"middle_crlf_fails", {printer_fault(26, WriteFault::Kind::fail)}, false},
                      HardCopyCase{"middle_record_short", {printer_fault(25, WriteFault::Kind::short_write, 3)}, false},
                      HardCopyCase{"form_feeds_fail", {printer_fault(2 * kLines + 1, WriteFault::Kind::fail)}, false},
                      // Past one fault to the next: the second record's CR LF takes only its CR.
                      HardCopyCase{"first_record_fails_second_crlf_short_redirected",
                                   {printer_fault(1, WriteFault::Kind::fail),
                                    printer_fault(4, WriteFault::Kind::short_write, 1)},
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a create that fails

struct CreateCase {
    const char* name;
    Screen screen;
    std::string dismiss;  // the key that takes the message away
};

std::ostream& operator<<(std::ostream& out, const CreateCase& c) { return out << c.name; }

const std::string esc = "\x1B", pgdn = {'\0', char(testbed::scan::pgdn)};

class CreateFault : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateFault, SaysSoWaitsForAKeyRepaintsThePageAndTheNextCloneWorks) {
    const CreateCase& c = GetParam();
    Config config = machine_for(c.screen);
    config.create_fails = true;
    Machine m = dayview_test::start_viewer(fixture(kLines).build, tail_for(c.screen), config);
    m.extended_key(testbed::scan::end);
    m.run();
    const std::string status = m.row_text(24);
    m.extended_key(testbed::scan::alt_f);
    m.run();
    m.type("Y");
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.row_text(10), blank(c.screen, 5) + kCloneQuestion + "DOS Cre");
    EXPECT_EQ(m.row_text(11), "ate Error." + blank(c.screen, 70));
    EXPECT_TRUE(m.cursor().hidden());
    EXPECT_EQ(m.row_text(24), status);
    // The key that takes the message away does nothing else: ESC does not
    // end the program, PgDn does not move the page; it is drawn again where
    // it was.
    m.type(c.dismiss);
    m.run();
    ASSERT_EQ(m.last_stop(), Stop::idle) << m.screen_dump();
    EXPECT_EQ(m.peek16("page_top"), kLines - 24);
    const PageForm form{
        c.screen != Screen::stdout_pages, uint8_t(c.screen == Screen::monochrome ? 0x07 : text_attr), text_attr};
    EXPECT_EQ(compare_text_area(m, page_cells(fixture(kLines).records, kLines - 24, form)), "");
    EXPECT_EQ(m.files_created(), 0u);
    EXPECT_EQ(m.services_called().count("int 21h AH=40h BX=0005h"), 0u);
    EXPECT_EQ(m.services_called().count("int 21h AH=3Eh BX=0005h"), 0u);

    m.config().create_fails = false;
    m.extended_key(testbed::scan::alt_f);
    m.run();
    m.type("y");
    m.run();
    EXPECT_EQ(m.file("FEB01.TXT"), fixture(kLines).written);
    m.key(0x1B);
    m.run();
    EXPECT_EQ(compare_blanked_exit(m, 24, 34, 6, 7), "");
    EXPECT_EQ(services_and_memory(m), "");
}

INSTANTIATE_TEST_SUITE_P(Matrix,
                         CreateFault,
                         ::testing::Values(CreateCase{"colour_esc", Screen::colour, esc},
                                           CreateCase{"colour_pgdn", Screen::colour, pgdn},
                                           CreateCase{"stdout_pages_pgdn", Screen::stdout_pages, pgdn},
                                           CreateCase{"monochrome_pgdn", Screen::monochrome, pgdn}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the machine around the program: mouse driver, adapter, retrace

// Each runs the soak's random steps on that machine, with every rule checked
// after every step, and ends by ESC in the quit path's exit state.
struct MachineCase {
    const char* name;
    unsigned lines;
    unsigned tail;  // index into kTails
    Config config;
};

Config with(void (*set)(Config&)) {
    Config config;
    set(config);
    return config;
}

const MachineCase machine_cases[] = {
    {"no_mouse_driver_null_vector", 485, 0, with([](Config& c) { c.mouse = testbed::MouseDriver::null_vector; })},
    {"no_mouse_driver_bare_iret", 485, 1, with([](Config& c) { c.mouse = testbed::MouseDriver::bare_iret; })},
    {"ega_colour", 485, 0, with([](Config& c) {
         c.ega = testbed::EgaAnswer{0, 0, 0x0009};
     })},
    {"vga_colour", 485, 2, with([](Config& c) {
         c.ega = testbed::EgaAnswer{0, 3, 0x0009};
     })},
    // A CGA answers no EGA call, and its retrace comes and goes.
    {"cga", 485, 2, with([](Config& c) {
         c.ega.reset();
         c.equipment = 0x0020;
         c.retrace = testbed::Retrace::alternating(7);
     })},
    {"ega_monochrome", 485, 0, with([](Config& c) {
         c.ega = testbed::EgaAnswer{1, 0, 0x000B};
         c.text_segment = testbed::mono_text_segment;
     })},
    // A monochrome adapter has no status register at 3DAh at all.
    {"mda", 485, 1, with([](Config& c) {
         c.ega.reset();
         c.equipment = 0x0030;
         c.text_segment = testbed::mono_text_segment;
         c.retrace = testbed::Retrace::never_set();
     })},
    {"retrace_never_sets", 485, 0, with([](Config& c) { c.retrace = testbed::Retrace::never_set(); })},
    {"retrace_never_sets_with_c", 1, 2, with([](Config& c) { c.retrace = testbed::Retrace::never_set(); })},
};

std::ostream& operator<<(std::ostream& out, const MachineCase& c) { return out << c.name; }

class MachineFaults : public ::testing::TestWithParam<MachineCase> {};

TEST_P(MachineFaults, EveryRuleHoldsAndEscEndsAsEver) {
    const MachineCase& c = GetParam();
    Plan plan;
    plan.seed = 7;
    plan.lines = c.lines;
    plan.tail = c.tail;
    // A "/c" page waits 65535 reads per character cell when the bit never sets.
    const bool slow = c.tail == 2 && c.config.retrace.kind == testbed::Retrace::Kind::never;
    SoakRun run(plan, c.config);
    EXPECT_EQ(run.run(slow ? 4 : 60), "");
    const Machine& m = run.machine();
    const bool mouse = c.config.mouse == testbed::MouseDriver::installed;
    bool called_mouse = false;
    for (const auto& [name, count] : m.services_called()) called_mouse |= name.rfind("int 33h", 0) == 0;
    EXPECT_EQ(called_mouse, mouse);
    EXPECT_EQ(m.peek16("video_segment"), c.config.text_segment);
    // Each wait gives up after exactly 65535 reads without the bit.
    if (c.config.retrace.kind == testbed::Retrace::Kind::never) {
        EXPECT_GT(m.retrace_reads(), 0u);
        EXPECT_EQ(m.retrace_reads() % 65535, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, MachineFaults, ::testing::ValuesIn(machine_cases), [](const auto& info) {
    return std::string(info.param.name);
});

}  // namespace
}  // namespace dayview_soak
