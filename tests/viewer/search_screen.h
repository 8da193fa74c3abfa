// What the search and command-key tests share: a reading in the documents'
// own convention, the viewer driven by keys.h's keys, and a look at the page
// shown and at the highlighted cells.
#pragma once

#include "keys.h"
#include "viewer_run.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dayview_test {

// A verse line whose verse number is its own line index, so every row of a
// page tells which line it shows.
inline std::string verse(unsigned line, std::string_view text = "and it was so") {
    return "\t   " + std::to_string(line) + ". " + std::string(text);
}

// The date line, three blank lines, then verses; each heading is TAB, blank,
// NUL, the book and the chapter right-aligned in four columns, with a blank
// line before and after it.
inline std::vector<std::string> reading(unsigned lines, std::initializer_list<unsigned> headings) {
    const std::string blank = " ";
    std::vector<std::string> doc = {"\t\t\t\t   February 1", blank, blank, blank};
    for (unsigned line = 4; line < lines; ++line) doc.push_back(verse(line));
    unsigned chapter = 0;
    for (unsigned line : headings) {
        std::string number = std::to_string(++chapter);
        doc[line - 1] = doc[line + 1] = blank;
        doc[line] = std::string("\t \0Genesis", 10) + std::string(4 - number.size(), ' ') + number;
    }
    return doc;
}

// The February set's largest document size, with headings on 4, 203 and 383.
inline std::vector<std::string> long_reading() { return reading(485, {4, 203, 383}); }

// Find, the text, Enter.
inline std::string find(std::string_view text) { return "f" + std::string(text) + keys::enter; }

// Highlighted cells: where the run begins and the characters under it.
struct Highlight {
    int row = 0, column = 0;
    std::string text;
    bool operator==(const Highlight&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Highlight& h) {
    out << "row " << h.row << ", column " << h.column << ", \"";
    for (char c : h.text) c == '\0' ? out << "\\0" : out << c;
    return out << '"';
}

// The heading's NUL: offset 2, behind the TAB's 8 cells and the blank.
inline Highlight heading_nul(int row) { return {row, 9, std::string(1, '\0')}; }
// A verse's text on a line of two digits: offset 8, column 15.
inline Highlight verse_text(int row, std::string text) { return {row, 15, std::move(text)}; }

// The viewer on a fixture build, driven key by key.
class SearchScreen {
public:
    explicit SearchScreen(std::vector<std::string> doc,
                          dayview::Settings settings = {},
                          std::string_view tail = "",
                          testbed::Config config = {})
        : doc_(std::move(doc)),
          settings_(std::move(settings)),
          build_(make_build(doc_, settings_)),
          machine_(start_viewer(build_, tail, config)) {}

    // Types the bytes and runs to the next idle point.
    ::testing::AssertionResult press(std::string_view bytes) {
        machine_.type(bytes);
        const testbed::RunResult result = machine_.run();
        if (result.stop != testbed::Stop::idle)
            return ::testing::AssertionFailure()
                   << "stopped: " << testbed::to_string(result.stop) << " " << result.detail;
        return no_run_faults(machine_, protected_ranges(build_));
    }

    // Rows 0-23 hold the direct page from `top`: TABs as 8 cells, marker
    // bytes as none, the rest of the text area cleared to 00h.
    ::testing::AssertionResult shows_page(unsigned top) const {
        for (int row = 0; row < 24; ++row) {
            std::string expected;
            if (top + row < doc_.size()) {
                for (char c : doc_[top + row]) {
                    if (c == '\t')
                        expected += "        ";
                    else if (!is_marker(uint8_t(c)))
                        expected += c;
                }
            }
            expected.resize(80, '\0');
            if (machine_.row_text(row) != expected)
                return ::testing::AssertionFailure()
                       << "row " << row << " is not line " << top + row << " of the page from " << top << "\n"
                       << machine_.screen_dump();
        }
        return ::testing::AssertionSuccess();
    }

    // The cells of rows 0-23 in the highlight attribute, which must form
    // one run in one row.
    std::optional<Highlight> highlight() const {
        const bool colour = machine_.config().text_segment == testbed::colour_text_segment;
        const uint8_t attr = colour ? settings_.status_attr | 0x08 : 0xF0;
        std::optional<Highlight> found;
        for (int row = 0; row < 24; ++row) {
            for (int col = 0; col < 80; ++col) {
                const testbed::Cell cell = machine_.cell(row, col);
                if (cell.attr != attr) continue;
                if (!found)
                    found = Highlight{row, col, ""};
                else if (found->row != row || found->column + int(found->text.size()) != col)
                    ADD_FAILURE() << "highlight not in one run: also row " << row << ", column " << col << "\n"
                                  << machine_.screen_dump();
                found->text += char(cell.ch);
            }
        }
        return found;
    }

    unsigned bells() const { return machine_.bells(); }
    testbed::Machine& machine() { return machine_; }
    const std::vector<std::string>& doc() const { return doc_; }

private:
    bool is_marker(uint8_t byte) const {
        return byte == settings_.mark1_char || byte == settings_.mark2_char || byte == settings_.mark3_char;
    }

    std::vector<std::string> doc_;
    dayview::Settings settings_;
    std::vector<uint8_t> build_;
    testbed::Machine machine_;
};

// One key script and what the user sees after it: the page, the bells rung
// so far, the highlight, and where given the cursor's row and column.
struct SearchStep {
    std::string keys;
    unsigned top;
    unsigned bells;
    std::optional<Highlight> hit;
    std::optional<std::pair<int, int>> cursor = {};
};

inline void expect_steps(SearchScreen& screen, const std::vector<SearchStep>& steps) {
    unsigned n = 0;
    for (const SearchStep& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        ASSERT_TRUE(screen.press(step.keys));
        EXPECT_TRUE(screen.shows_page(step.top));
        EXPECT_EQ(screen.bells(), step.bells);
        EXPECT_EQ(screen.highlight(), step.hit);
        if (step.cursor) {
            const testbed::Cursor cursor = screen.machine().cursor();
            EXPECT_EQ(std::pair(int(cursor.row), int(cursor.col)), *step.cursor);
        }
    }
}

}  // namespace dayview_test
