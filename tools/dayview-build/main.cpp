// dayview-build: writes a dayview build (a DOS .EXE that shows a document)
// from a text document, or describes an existing build.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "dayview/generator.hpp"
#include "dayview/hex.hpp"
#include "dayview-build/options.hpp"
#include "document_safety.hpp"
#include "dayview/write_file.hpp"

namespace {

constexpr const char* kProgram = "dayview-build";

// Exit codes: a refused or failed build, a command line not understood.
constexpr int kExitRefused = 1;
// main returns this for a UsageError only. A BuildError thrown while the options are read, as for
// a refused clone name, ends in kExitRefused.
constexpr int kExitUsage = 2;

// Settings as the options take them and --info prints them.
std::string byte(std::uint8_t value) { return dayview::hex(value, 2); }
// Gives the CC:AA form that --mark1 to --mark3 take, so a marker printed by --info can be typed
// back as an option.
std::string marker(std::uint8_t character, std::uint8_t attr) { return byte(character) + ":" + byte(attr); }

// The defaults and limits are put in from a default Settings and the library's constants, so a
// change there shows in the help without an edit here. The fixed words around them, such as the 64
// KB segment, need one by hand.
std::string help_text() {
    const dayview::Settings defaults;
    return std::string(
               "Usage: dayview-build [options] INPUT -o OUTPUT.EXE\n"
               "       dayview-build --info BUILD.EXE\n"
               "\n"
               "Writes a DOS program that shows the text document INPUT on the 80x25 text\n"
               "screen; INPUT - reads the document from standard input. Each line of INPUT\n"
               "(ended by LF or CR LF) becomes one line of the document; an empty line\n"
               "becomes a single blank. TAB shows as 8 blanks.\n"
               "\n"
               "Options (a long option takes its value after a blank or '='):\n"
               "  -o, --output=FILE        the build to write; never INPUT itself\n"
               "  --encoding=auto|cp437|utf-8\n"
               "                           how INPUT is encoded (default auto: a file that is\n"
               "                           valid UTF-8 and holds a byte of 80h or above is\n"
               "                           converted to code page 437, any other taken as its\n"
               "                           bytes stand); cp437 and utf-8 force one or the other\n"
               "  --clone-name=NAME        the file the program's Clone command writes\n"
               "                           (default: OUTPUT's base name with .TXT): a DOS name\n"
               "                           of 1 to 8 characters, optionally a point and 1 to 3\n"
               "                           more, at most ") +
           std::to_string(dayview::kMaxCloneName) +
           " in all, kept in upper case as DOS\n"
           "                           keeps names\n"
           "  --text-attr=HH           attribute of the text (default " +
           byte(defaults.text_attr) +
           ")\n"
           "  --status-attr=HH         attribute of the status line (default " +
           byte(defaults.status_attr) +
           ")\n"
           "  --mark1=CC:AA            marker byte CC turns attribute AA on and off\n"
           "                           (default " +
           marker(defaults.mark1_char, defaults.mark1_attr) +
           ")\n"
           "  --mark2=CC:AA            (default " +
           marker(defaults.mark2_char, defaults.mark2_attr) +
           ")\n"
           "  --mark3=CC:AA            (default " +
           marker(defaults.mark3_char, defaults.mark3_attr) +
           ")\n"
           "  --info BUILD.EXE         show the settings and layout of a build\n"
           "  -h, --help               show this text\n"
           "  --version                show the version\n"
           "Attributes are PC text attributes in hex (background, foreground). A UTF-8\n"
           "character that would land on a marker byte is refused.\n"
           "\n"
           "Limits: 1 to " +
           std::to_string(dayview::kMaxLines) + " lines; a line at most " +
           std::to_string(dayview::kMaxExpandedLength) +
           " bytes, each TAB counted as 8; the\n"
           "program with its document at most " +
           std::to_string(dayview::kImageLimit) + " bytes, which keeps " + std::to_string(dayview::kStackReserve) +
           " bytes for the\n"
           "stack below FFFEh in its 64 KB segment. A line wider than 80 cells (a TAB\n"
           "counts 8) is reported as a warning. Nothing is written when a limit is broken.\n"
           "\n"
           "Exit status: 0 done, 1 refused or failed, 2 command line not understood.\n";
}

// Where the document starts, as --info reports it.
std::string layout_text(std::size_t document_start) {
    // The size is a difference of two image offsets. The segment offset in the brackets is the
    // same document start moved up by kImageBase, the place the program sees it at in memory.
    return "the viewer's code and data take " + std::to_string(document_start - dayview::kViewerCodeOffset) +
           " bytes from image offset " + dayview::hex(dayview::kViewerCodeOffset, 4) +
           "h; the document starts at image offset " + dayview::hex(static_cast<std::uint32_t>(document_start), 4) +
           "h (segment offset " + dayview::hex(static_cast<std::uint32_t>(document_start + dayview::kImageBase), 4) +
           "h)";
}

// The input as the messages name it.
std::string input_name(const std::string& path) { return path == kStandardInput ? "standard input" : path; }

// Reads a whole file, or standard input for kStandardInput; throws a
// BuildError naming it when it cannot.
std::string read_input(const std::string& path) {
    // A file that is really called "-" has to be given as "./-", since the bare dash is taken for
    // standard input.
    const bool standard_input = path == kStandardInput;
    // Binary mode hands over CR, LF and 1Ah unchanged; the build and --info both come through
    // here, and an .EXE must arrive byte for byte.
    std::FILE* in = standard_input ? stdin : std::fopen(path.c_str(), "rb");
    if (!in) throw dayview::BuildError("cannot open " + input_name(path) + ": " + std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, count);
    // fread gives 0 at the end of the file and on an error alike, so ferror has to tell them apart
    // before the stream is closed. errno is saved first because fclose may change it.
    const int read_errno = errno;
    const bool failed = std::ferror(in);
    // Only a stream opened here is closed; stdin belongs to the process.
    if (!standard_input) std::fclose(in);
    if (failed) throw dayview::BuildError("cannot read " + input_name(path) + ": " + std::strerror(read_errno));
    return bytes;
}

// Writing is the last step that can refuse: reading, the path checks, decoding, validation and
// assembly come before it, and an exception from one of them leaves the output path untouched. The
// summary is printed only after the write has succeeded.
void build(const Options& options) {
    const std::string name = input_name(options.input);
    const std::string text = read_input(options.input);
    // Standard input has no path to compare with the output, so both refusals are left out for it.
    if (options.input != kStandardInput) {
        refuse_output_over_input(options.input, options.output);
        // Only a name derived from the output is checked against the document. One given with
        // --clone-name is the user's own choice and is taken as it is.
        if (options.clone_name_from_output) {
            refuse_clone_over_input(options.input, options.output, options.settings.doc_file_name);
        }
    }
    // From here on the resolved encoding is used, not the option: the summary below has to say
    // what was done to the text, and "auto" would not tell.
    const dayview::Encoding encoding = dayview::resolve_encoding(text, options.encoding);
    const auto records = dayview::read_document(name, text, encoding, options.settings);
    // Warnings go to standard error and do not stop the build, so standard output holds just the
    // summary line.
    for (const auto& warning : dayview::validate(name, records, options.settings)) {
        std::cerr << kProgram << ": warning: " << warning.message << '\n';
    }
    const auto file = dayview::assemble_build(records, options.settings);
    // An empty string means success; otherwise it is the message, which becomes a BuildError and
    // so exit code 1.
    const std::string failure = write_file_atomically(options.output, file);
    if (!failure.empty()) throw dayview::BuildError(failure);
    // kImageLimit counts the image without the MZ header, so the header is taken off the file size
    // before the room left is worked out. Both sizes are unsigned: an image above the limit would
    // wrap round to a huge number, so the limit must hold by this point.
    const std::size_t image_size = file.size() - dayview::kMzHeaderSize;
    std::cout << "wrote " << options.output << ": " << records.size() << (records.size() == 1 ? " line" : " lines")
              << (encoding == dayview::Encoding::utf8 ? " (UTF-8, converted to code page 437)"
                                                      : " (code page 437, bytes as they stand)")
              << ", " << file.size() << " bytes; room for " << dayview::kImageLimit - image_size
              << " more bytes of text\n";
}

// One line of --info: its label in a column of its own.
std::string info_label(std::string_view label) {
    // Two blanks of indent and the label are filled up to 15 characters: "image size" takes 12 and
    // gets 3 blanks, "layout" takes 8 and gets 7. A label may have at most 12 characters to keep a
    // blank before its value, and from 14 on resize would cut its end off.
    std::string text = "  " + std::string(label);
    text.resize(15, ' ');
    return text;
}

// The form says which member pointers of the field are read: attr for an attribute, character and
// attr for a marker. The count and the name use none and come straight from the info, so a table
// entry has to fill just the pointers its form needs.
std::string field_text(const dayview::SettingsField& field, const dayview::BuildInfo& info) {
    switch (field.form) {
        case dayview::FieldForm::count:
            return std::to_string(info.line_count);
        case dayview::FieldForm::attr:
            return byte(info.settings.*field.attr);
        case dayview::FieldForm::marker:
            return marker(info.settings.*field.character, info.settings.*field.attr);
        case dayview::FieldForm::name:
            return info.settings.doc_file_name;
    }
    // Reached only by a form without a case above; --info then prints the label with nothing
    // behind it.
    return {};
}

// The whole build is read and decoded before the first line is printed, so a file that is refused
// leaves standard output empty.
void show_info(const std::string& path) {
    const std::string bytes = read_input(path);
    dayview::BuildInfo info;
    try {
        // The decoder is handed bytes and no path, so its errors are caught here and thrown again
        // with the path in front. read_input stays outside the try because its messages name the
        // file already.
        info = dayview::read_build_info(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const dayview::BuildError& error) {
        throw dayview::BuildError(path + ": " + error.what());
    }
    std::cout << path << ": dayview build\n";
    // The lines follow the order of kSettingsFields. A field added to that table with one of the
    // known forms is printed without a change here.
    for (const dayview::SettingsField& field : dayview::kSettingsFields) {
        std::cout << info_label(field.label) << field_text(field, info) << '\n';
    }
    std::cout << info_label("image size") << info.image_size << " bytes\n"
              << info_label("layout") << layout_text(info.document_start) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name is left out, as parse_options puts one of its own in front. The views
    // point into argv, which lasts as long as the process.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        // Parsing stands inside the try since it throws both kinds of error, which the handlers
        // below turn into different exit codes.
        const Options options = parse_options(args);
        switch (options.mode) {
            case Mode::help:
                std::cout << help_text();
                break;
            case Mode::version:
                std::cout << kProgram << ' ' << DAYVIEW_BUILD_VERSION << '\n';
                break;
            case Mode::info:
                show_info(options.input);
                break;
            case Mode::build:
                build(options);
                break;
        }
    } catch (const UsageError& error) {
        std::cerr << kProgram << ": " << error.what() << "\nTry '" << kProgram << " --help'.\n";
        return kExitUsage;
    } catch (const dayview::BuildError& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return kExitRefused;
    }
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; the exit
    // code then says failed, even where the build itself has already been written.
    return std::cout.flush() ? 0 : kExitRefused;
}
