// Scenario tests' ground: a build made from records and settings with the
// generator, loaded into the virtual PC and run to its first idle point, and
// the checks that every run must pass.
#pragma once

#include "testbed/machine.h"

#include "dayview/generator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dayview_test {

std::vector<uint8_t> make_build(std::span<const std::string> records, const dayview::Settings& settings = {});

// Segment offsets [begin, end) the program must never write.
struct ProtectedRanges {
    uint16_t settings_begin = 0, settings_end = 0;  // the settings block
    uint16_t document_begin = 0, document_end = 0;  // the line records
};
ProtectedRanges protected_ranges(std::span<const uint8_t> build);

// Loads the build with the command tail, knows the viewer's symbols, and runs
// until the first stop (normally idle on the first page).
testbed::Machine start_viewer(std::span<const uint8_t> build, std::string_view tail = "", testbed::Config config = {});

// No write outside the program segment and the text buffer's first 16 KB,
// none into the settings block or the document, and the stack never below
// the document's end.
::testing::AssertionResult memory_kept(const testbed::Machine& machine, const ProtectedRanges& ranges);

}  // namespace dayview_test
