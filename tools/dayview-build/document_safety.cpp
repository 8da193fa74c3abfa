/*
 * Compares the paths of a build with its input document and throws dayview::BuildError when the
 * build, or a file its Clone command would write, would land on that document. Both refusals only
 * query the file system, so they have to run before the output is written. File identity comes
 * from the file system, while the clone name is compared as text.
 */
#include "document_safety.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "dayview/generator.hpp"

namespace {

namespace fs = std::filesystem;

// Two paths that reach the same file or folder; false when either is missing.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// A bare "OUT.EXE" has an empty parent, which names no folder to compare, so it becomes ".".
fs::path folder_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // Names of different lengths are unequal. The unsigned char parameters keep bytes of 80h and
    // above in toupper's range.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

}  // namespace

void refuse_output_over_input(const std::string& input, const std::string& output) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(output, error))) return;
    if (same_file(input, output)) {
        throw dayview::BuildError("the output " + output + " is the input " + input +
                                  " itself: the build would replace the document; choose another output file");
    }
}

void refuse_clone_over_input(const std::string& input, const std::string& output, const std::string& clone_name) {
    const std::string input_name = fs::path(input).filename().string();
    if (!equal_ignoring_case(clone_name, input_name) || !same_file(folder_of(input), folder_of(output))) return;
    throw dayview::BuildError("the clone name " + clone_name + ", made from the output's name, is " + input +
                              " in the same folder (DOS ignores case): the build's Clone command, run from there, "
                              "would write over the document; choose another clone name with --clone-name");
}
