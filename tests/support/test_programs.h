// The virtual PC's own test programs (tests/testbed/*.S), wrapped into the
// same MZ form as a dayview build, with their symbols.
#pragma once

#include "testbed/machine.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dayview_test {

std::vector<uint8_t> test_program(std::string_view name);

// A machine with the program loaded and its symbols known; not yet run.
testbed::Machine load_test_program(std::string_view name, std::string_view tail = "", testbed::Config config = {});

}  // namespace dayview_test
