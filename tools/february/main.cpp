// dayview-reading DAY -o FILE
// Writes the document of day DAY (1..28) of February: that day's chapters of
// the one-year reading plan, laid out for the viewer's chapter jump.
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "reading_document.hpp"
#include "dayview/write_file.hpp"

namespace {

constexpr std::string_view kUsage = "usage: dayview-reading DAY -o FILE   (DAY: day of February, 1 to 28)\n";

bool parse_number(std::string_view text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    int day = 0;
    if (argc != 4 || std::string_view(argv[2]) != "-o" || !parse_number(argv[1], day)) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const std::string text = dayview::document_text(dayview::february_document(day));
        const std::string error =
            write_file_atomically(argv[3], {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        if (!error.empty()) throw std::runtime_error(error);
    } catch (const std::exception& error) {
        std::cerr << "dayview-reading: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
