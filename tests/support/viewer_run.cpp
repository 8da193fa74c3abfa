#include "viewer_run.h"

#include <cstdio>

namespace dayview_test {

std::vector<uint8_t> make_build(std::span<const std::string> records, const dayview::Settings& settings) {
    return dayview::assemble_build(records, settings);
}

ProtectedRanges protected_ranges(std::span<const uint8_t> build) {
    const dayview::BuildInfo info = dayview::read_build_info(build);
    const auto at = [](std::size_t image_offset) { return uint16_t(image_offset + dayview::kImageBase); };
    return {at(dayview::kSettingsOffset),
            at(dayview::kSettingsOffset + dayview::kSettingsSize),
            at(info.document_start),
            at(info.image_size)};
}

testbed::Machine start_viewer(std::span<const uint8_t> build, std::string_view tail, testbed::Config config) {
    testbed::Machine machine(std::move(config));
    machine.load(build, tail);
    machine.load_symbols(DAYVIEW_VIEWER_SYM);
    machine.run();
    return machine;
}

::testing::AssertionResult memory_kept(const testbed::Machine& machine, const ProtectedRanges& ranges) {
    std::string faults;
    char line[120];
    for (const testbed::StrayWrite& w : machine.stray_writes()) {
        std::snprintf(line,
                      sizeof line,
                      "stray write of %u bytes at %05Xh from %04X:%04X\n",
                      w.size,
                      unsigned(w.address),
                      w.cs,
                      w.ip);
        faults += line;
    }
    const auto report = [&](const char* what, uint16_t begin, uint16_t end) {
        const std::vector<uint16_t> hits = machine.program_writes_in(begin, end);
        if (hits.empty()) return;
        std::snprintf(
            line, sizeof line, "%zu bytes of the %s written, the first at %04Xh\n", hits.size(), what, hits.front());
        faults += line;
    };
    report("settings block", ranges.settings_begin, ranges.settings_end);
    report("document", ranges.document_begin, ranges.document_end);
    if (machine.lowest_sp() < ranges.document_end) {
        std::snprintf(line,
                      sizeof line,
                      "stack reached %04Xh, the document ends at %04Xh\n",
                      machine.lowest_sp(),
                      ranges.document_end);
        faults += line;
    }
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}

}  // namespace dayview_test
