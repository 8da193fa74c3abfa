// Scenario tests' ground: a build made from records and settings with the
// generator, loaded into the virtual PC and run to its first idle point, and
// the checks that every run must pass.
#pragma once

#include "testbed/machine.h"

#include "dayview/generator.hpp"
#include "run_faults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dayview_test {

std::vector<uint8_t> make_build(std::span<const std::string> records, const dayview::Settings& settings = {});

using fixtures::protected_ranges;
using fixtures::ProtectedRanges;

// Loads the build with the command tail, knows the viewer's symbols, and runs
// until the first stop (normally idle on the first page). Unless the config
// lays leftovers of its own, the build's line records lie behind its image
// once more, again and again. Every run of the machine, this first one and
// each later one, fails the test when it breaks a rule of no_run_faults.
testbed::Machine start_viewer(std::span<const uint8_t> build, std::string_view tail = "", testbed::Config config = {});

// The run kept to its bounds (fixtures::run_faults): no write outside the
// program segment and the text buffer's first 16 KB, none into the settings
// block or the document, the stack never below the document's end, and no
// file held open once a command had finished.
::testing::AssertionResult no_run_faults(const testbed::Machine& machine, const ProtectedRanges& ranges);

}  // namespace dayview_test
