/*
 * Turns the command line into an Options value by running getopt_long over a private copy of the
 * words. Values are checked as their option comes up, while rules that join several options, such
 * as --info standing alone or the clone name made from the output, wait until all words are read.
 * Complaints are thrown as UsageError with the option named, and getopt_long's own messages are
 * switched off.
 */
#include "dayview-build/options.hpp"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// getopt_long's codes for the options without a short form.
enum LongOnly : int { kEncoding = 256, kCloneName, kTextAttr, kStatusAttr, kMark1, kMark2, kMark3, kInfo, kVersion };

// The null flag pointers make getopt_long return the code in the last column. --info takes no
// value: the build it reads is the operand, so "--info A.EXE" and "A.EXE --info" mean the same.
constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"encoding", required_argument, nullptr, kEncoding},
    {"clone-name", required_argument, nullptr, kCloneName},
    {"text-attr", required_argument, nullptr, kTextAttr},
    {"status-attr", required_argument, nullptr, kStatusAttr},
    {"mark1", required_argument, nullptr, kMark1},
    {"mark2", required_argument, nullptr, kMark2},
    {"mark3", required_argument, nullptr, kMark3},
    {"info", no_argument, nullptr, kInfo},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' makes a missing value ':' apart from an unknown option '?'.
constexpr const char* kShortOptions = ":ho:";

// The option as the user wrote it, without a value given after '='.
std::string written_option(std::string_view arg) { return std::string(arg.substr(0, arg.find('='))); }

// The long option an option code stands for, as --help spells it.
std::string long_name(int code) {
    // The closing entry has a null name, so the name is tested before it is used. For 'o' the
    // result is "--output", even when the user typed -o.
    for (const option& entry : kLongOptions) {
        if (entry.name && entry.val == code) return std::string("--") + entry.name;
    }
    // '?' and ':' end here, as they stand for no option; parse_options does not use the name in
    // those cases.
    return "-" + std::string(1, static_cast<char>(code));
}

// One or two digits in either case: "7" gives 07h and "1F" gives 1Fh. "0x" is refused because the
// conversion stops at the x and so does not reach the end, and "100" because it has three
// characters.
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
    // "E0:20" is cut at its first colon into "E0" and "20". A second colon stays in the
    // attribute's part and is refused there as no hex digit.
    character = parse_hex_byte(option, text.substr(0, colon));
    attr = parse_hex_byte(option, text.substr(colon + 1));
}

dayview::Encoding parse_encoding(std::string_view name) {
    if (name == "auto") return dayview::Encoding::automatic;
    if (name == "cp437") return dayview::Encoding::cp437;
    if (name == "utf-8") return dayview::Encoding::utf8;
    throw UsageError("--encoding: \"" + std::string(name) + "\" is not auto, cp437 or utf-8");
}

// Why getopt_long gave '?': `code` is its optopt, `arg` the word it last
// took, which is a long option's own word.
[[noreturn]] void refuse_option(int code, std::string_view arg) {
    // glibc sets optopt to 0 for a long option that is unknown or ambiguous, and to the option's
    // code when a value was given to one that takes none. 'h' counts as long since -h is a known
    // short option, so only "--help=x" can bring it here.
    const bool long_option = code == 0 || code == 'h' || code >= kEncoding;
    if (!long_option) throw UsageError("unknown option -" + std::string(1, static_cast<char>(code)));
    const std::string written = written_option(arg);
    if (code != 0) throw UsageError(written + " takes no value");
    // Without its "--" the word is counted against the table: "--mark" begins three names and is
    // ambiguous, "--foo" begins none and is unknown.
    const auto prefix = std::string_view(written).substr(2);
    const auto matches = std::count_if(std::begin(kLongOptions), std::end(kLongOptions), [&](const option& entry) {
        return entry.name && std::string_view(entry.name).starts_with(prefix);
    });
    throw UsageError((matches > 1 ? "ambiguous option " : "unknown option ") + written);
}

}  // namespace

Options parse_options(std::span<const std::string_view> args) {
    // getopt_long takes a C argument vector and may reorder it.
    std::vector<std::string> words = {"dayview-build"};
    // The copies give each word the terminating zero that a string_view need not have. The
    // pointers taken below aim into these strings, so the vector must not change after this.
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    Options options;
    bool info = false;
    bool other_options = false;  // --info takes none
    dayview::Settings& s = options.settings;
    optind = 0;  // glibc: start afresh, as a new command line
    opterr = 0;  // the messages are ours
    for (int code; (code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
        const std::string name = long_name(code);
        // Only noted here and judged after the loop, because --info may come before or after the
        // options it forbids.
        other_options |= code != kInfo;
        switch (code) {
            case 'h':
                options.mode = Mode::help;
                // Returns at once, so words after --help are not checked and no input or output is
                // asked for; a mistake before it has already thrown.
                return options;
            case kVersion:
                options.mode = Mode::version;
                return options;
            case kInfo:
                info = true;
                break;
            case 'o':
                options.output = optarg;
                break;
            case kEncoding:
                options.encoding = parse_encoding(optarg);
                break;
            case kCloneName:
                s.doc_file_name = dayview::normalize_clone_name(optarg);
                options.clone_name_from_output = false;
                break;
            case kTextAttr:
                s.text_attr = parse_hex_byte(name, optarg);
                break;
            case kStatusAttr:
                s.status_attr = parse_hex_byte(name, optarg);
                break;
            case kMark1:
                parse_marker(name, optarg, s.mark1_char, s.mark1_attr);
                break;
            case kMark2:
                parse_marker(name, optarg, s.mark2_char, s.mark2_attr);
                break;
            case kMark3:
                parse_marker(name, optarg, s.mark3_char, s.mark3_attr);
                break;
            case ':':
                // A value is missing only when the option is the last word, so the word before
                // optind is the option itself.
                throw UsageError(written_option(argv[optind - 1]) + " needs a value");
            default:
                refuse_option(optopt, argv[optind - 1]);
        }
    }
    // By now getopt_long has moved the operands behind the options, so they run from optind to
    // argc; the closing null pointer is left out.
    const std::vector<std::string> operands(argv.begin() + optind, argv.begin() + argc);
    if (operands.size() > 1) {
        throw UsageError("one input file only (\"" + operands[0] + "\" and \"" + operands[1] + "\")");
    }
    if (operands.empty()) throw UsageError(info ? "--info needs a build to read" : "no input document");
    options.input = operands[0];
    if (info) {
        if (other_options) throw UsageError("--info takes the build and nothing else");
        options.mode = Mode::info;
    } else if (options.output.empty()) {
        throw UsageError("no output file (-o OUTPUT.EXE)");
    } else if (options.clone_name_from_output) {
        // This waits for the end of the loop because -o may come after any other option. An
        // explicit --clone-name skips it and keeps its normalized name.
        options.settings.doc_file_name = dayview::clone_name_for_output(options.output);
    }
    return options;
}
