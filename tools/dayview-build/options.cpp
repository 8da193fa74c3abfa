#include "dayview-build/options.hpp"

#include <charconv>
#include <cstdint>

namespace {

std::uint8_t parse_hex_byte(std::string_view option, std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || text.size() > 2 || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(option) + ": \"" + std::string(text) + "\" is not a hex byte (00 to FF)");
    }
    return static_cast<std::uint8_t>(value);
}

// A marker is given as its byte and its attribute: E0:20.
void parse_marker(std::string_view option, std::string_view text, std::uint8_t& character, std::uint8_t& attr) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        throw UsageError(std::string(option) + ": \"" + std::string(text) +
                         "\" is not a marker byte and its attribute, like E0:20");
    }
    character = parse_hex_byte(option, text.substr(0, colon));
    attr = parse_hex_byte(option, text.substr(colon + 1));
}

}  // namespace

Options parse_options(std::span<const std::string_view> args) {
    Options options;
    bool info = false;
    bool clone_name_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto value = [&]() {
            if (i + 1 == args.size()) throw UsageError(std::string(arg) + " needs a value");
            return args[++i];
        };
        dayview::Settings& s = options.settings;
        if (arg == "--help" || arg == "-h") {
            options.mode = Mode::help;
            return options;
        } else if (arg == "--version") {
            options.mode = Mode::version;
            return options;
        } else if (arg == "--info") {
            info = true;
        } else if (arg == "-o" || arg == "--output") {
            options.output = value();
        } else if (arg == "--encoding") {
            const std::string_view name = value();
            if (name == "auto") {
                options.encoding = dayview::Encoding::automatic;
            } else if (name == "cp437") {
                options.encoding = dayview::Encoding::cp437;
            } else if (name == "utf-8") {
                options.encoding = dayview::Encoding::utf8;
            } else {
                throw UsageError("--encoding: \"" + std::string(name) + "\" is not auto, cp437 or utf-8");
            }
        } else if (arg == "--clone-name") {
            s.doc_file_name = dayview::normalize_clone_name(value());
            clone_name_given = true;
        } else if (arg == "--text-attr") {
            s.text_attr = parse_hex_byte(arg, value());
        } else if (arg == "--status-attr") {
            s.status_attr = parse_hex_byte(arg, value());
        } else if (arg == "--mark1") {
            parse_marker(arg, value(), s.mark1_char, s.mark1_attr);
        } else if (arg == "--mark2") {
            parse_marker(arg, value(), s.mark2_char, s.mark2_attr);
        } else if (arg == "--mark3") {
            parse_marker(arg, value(), s.mark3_char, s.mark3_attr);
        } else if (arg.size() > 1 && arg.front() == '-') {
            throw UsageError("unknown option " + std::string(arg));
        } else if (!options.input.empty()) {
            throw UsageError("one input file only (\"" + options.input + "\" and \"" + std::string(arg) + "\")");
        } else {
            options.input = arg;
        }
    }
    if (options.input.empty()) throw UsageError(info ? "--info needs a build to read" : "no input document");
    if (info) {
        if (args.size() != 2) throw UsageError("--info takes the build and nothing else");
        options.mode = Mode::info;
    } else if (options.output.empty()) {
        throw UsageError("no output file (-o OUTPUT.EXE)");
    } else if (!clone_name_given) {
        options.settings.doc_file_name = dayview::clone_name_for_output(options.output);
    }
    return options;
}
