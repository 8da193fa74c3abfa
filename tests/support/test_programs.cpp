/*
 * Builds runnable machines from the assembled test programs. The raw image is read from the
 * programs' folder, wrapped into a build without document records, loaded with its command tail,
 * and matched with the symbol file of the same name.
 */
#include "test_programs.h"

#include "dayview/generator.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace dayview_test {

namespace {
std::string program_path(std::string_view name, const char* extension) {
    return std::string(TESTBED_PROGRAMS_DIR) + "/" + std::string(name) + extension;
}
}  // namespace

std::vector<uint8_t> test_program(std::string_view name) {
    std::ifstream in(program_path(name, ".bin"), std::ios::binary);
    // Checked before reading, since an unopened stream would yield an empty image rather than an
    // error.
    if (!in) throw std::runtime_error("no test program " + program_path(name, ".bin"));
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    // The generator writes the header and the settings block as for any build.
    return dayview::assemble_build({}, dayview::Settings{}, image);
}

testbed::Machine load_test_program(std::string_view name, std::string_view tail, testbed::Config config) {
    testbed::Machine machine(std::move(config));
    machine.load(test_program(name), tail);
    machine.load_symbols(program_path(name, ".sym"));
    return machine;
}

}  // namespace dayview_test
