// libFuzzer target for dayview-build. An input is a command line and a
// document: its first line holds option words (split at blanks) put before
// "fuzz.txt -o fuzz.exe", the rest is the document. dayview-build must either
// refuse it clearly (a usage error, or a refusal naming the document) or make
// a build that reads back as exactly what went in, and that shows under the
// virtual PC with "/s" the document's lines, TABs expanded, page by page.
#include "oracle.h"
#include "run_faults.h"
#include "dayview/generator.hpp"
#include "testbed/machine.h"
#include "dayview-build/options.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kInput = "fuzz.txt";
// The pages a run looks at: a page change, and no more, since the emulator
// costs a fuzzer's input far more than the generator does; read_build_info
// holds every record already.
constexpr std::size_t kPagesShown = 2;
constexpr uint64_t kRunBudget = 2'000'000;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "dayview-build fuzz: %s\n", what.c_str());
    std::abort();
}

void require(bool holds, const std::string& what) {
    if (!holds) fault(what);
}

std::vector<std::string_view> option_words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        if (blank != 0) words.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) break;
        line.remove_prefix(blank + 1);
    }
    return words;
}

void show_with_stdout_pages(const std::vector<uint8_t>& build, const dayview::BuildInfo& info) {
    testbed::Config config;
    config.stdout_redirected = true;
    config.budget = kRunBudget;
    testbed::Machine m(config);
    m.load(build, " /s");
    const std::size_t pages = std::min(kPagesShown, (info.records.size() + 23) / 24);
    for (std::size_t page = 0; page < pages; ++page) {
        if (page) m.extended_key(testbed::scan::pgdn);
        const testbed::RunResult r = m.run();
        require(r.stop == testbed::Stop::idle,
                "page " + std::to_string(page + 1) + ": " + testbed::to_string(r.stop) + " " + r.detail);
    }
    m.key(0x1B);
    m.run();
    require(m.last_stop() == testbed::Stop::terminated && m.return_code() == 0,
            "ESC did not end the program with return code 0: " + testbed::to_string(m.last_stop()));
    std::string shown;
    for (std::size_t page = 0; page < pages; ++page) shown += fixtures::stdout_page(info.records, 24 * page);
    require(m.stdout_bytes() == shown, "standard output is not the document's lines");
    const std::string odd = fixtures::unexpected_services(m);
    require(odd.empty(), odd);
    const std::string faults = fixtures::run_faults(m, fixtures::protected_ranges(build));
    require(faults.empty(), faults);
}

void build_and_check(std::string_view options_line, std::string_view text) {
    std::vector<std::string_view> args = option_words(options_line);
    if (args.size() > 24) return;  // a command line, not a document
    args.insert(args.end(), {kInput, "-o", "fuzz.exe"});
    Options options;
    try {
        options = parse_options(args);
    } catch (const UsageError& e) {
        require(*e.what() != 0, "a usage error without a message");
        return;
    } catch (const dayview::BuildError& e) {
        require(std::string_view(e.what()).find("clone name") != std::string_view::npos,
                std::string("an option refused without naming it: ") + e.what());
        return;
    }
    if (options.mode != Mode::build || options.input != kInput) return;

    std::vector<std::string> records;
    try {
        records = dayview::read_document(kInput, text, options.encoding, options.settings);
        dayview::validate(kInput, records, options.settings);
    } catch (const dayview::BuildError& e) {
        require(std::string_view(e.what()).rfind(std::string(kInput) + ": ", 0) == 0,
                std::string("a refusal that does not name the document: ") + e.what());
        return;
    }
    const std::vector<uint8_t> build = dayview::assemble_build(records, options.settings);
    const dayview::BuildInfo info = dayview::read_build_info(build);
    require(info.line_count == records.size(), "--info gives another line count");
    require(info.records == records, "--info gives other records");
    require(info.settings == options.settings, "--info gives other settings");
    require(info.image_size + dayview::kMzHeaderSize == build.size(), "--info gives another image size");
    require(info.document_start == dayview::embedded_viewer().size(), "--info puts the document elsewhere");
    show_with_stdout_pages(build, info);
}

}  // namespace

// Unicorn 2.0.1 keeps some memory of every engine after it is closed, so a
// leak check would stop at the first input.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    if (line_end == std::string_view::npos) return 0;
    build_and_check(input.substr(0, line_end), input.substr(line_end + 1));
    return 0;
}
