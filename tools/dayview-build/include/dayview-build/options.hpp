// The command line of dayview-build, a library of its own so that the fuzz
// target reads a command line exactly as the command does.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dayview/generator.hpp"

enum class Mode { build, info, help, version };

// The INPUT that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

struct Options {
    Mode mode = Mode::build;
    std::string input;  // the document (kStandardInput for standard input), or with --info the build
    std::string output;
    dayview::Encoding encoding = dayview::Encoding::automatic;
    dayview::Settings settings;
    bool clone_name_from_output = true;  // no --clone-name given
};

// A command line that cannot be understood.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name as getopt_long does (long
// options with a blank or '=' before the value, unique abbreviations, "--").
// Throws UsageError, or a BuildError for a clone name that is refused. A
// build without --clone-name gets clone_name_for_output's name. Not
// reentrant: getopt_long keeps its state in globals.
Options parse_options(std::span<const std::string_view> args);
