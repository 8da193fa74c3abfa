#include "viewer_run.h"

#include <memory>

namespace dayview_test {

std::vector<uint8_t> make_build(std::span<const std::string> records, const dayview::Settings& settings) {
    return dayview::assemble_build(records, settings);
}

testbed::Machine start_viewer(std::span<const uint8_t> build, std::string_view tail, testbed::Config config) {
    const ProtectedRanges ranges = protected_ranges(build);
    if (config.leftovers.empty()) {
        // As an earlier, longer run of a build leaves the segment: a read
        // past the last record finds records that look real.
        const std::size_t document = dayview::kMzHeaderSize + ranges.document_begin - dayview::kImageBase;
        config.leftovers.assign(build.begin() + std::ptrdiff_t(document), build.end());
    }
    // Every run of the test is held to what no run may do; a fault is told
    // once, when it first shows, as faults stay on the record.
    auto told = std::make_shared<std::string>();
    config.after_run = [ranges, told](const testbed::Machine& m, const testbed::RunResult&) {
        std::string faults = fixtures::run_faults(m, ranges);
        if (faults == *told) return;
        ADD_FAILURE() << "the viewer did what no run may do:\n" << faults;
        *told = std::move(faults);
    };
    testbed::Machine machine(std::move(config));
    machine.load(build, tail);
    machine.load_symbols(DAYVIEW_VIEWER_SYM);
    machine.run();
    return machine;
}

::testing::AssertionResult no_run_faults(const testbed::Machine& machine, const ProtectedRanges& ranges) {
    const std::string faults = fixtures::run_faults(machine, ranges);
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}

}  // namespace dayview_test
