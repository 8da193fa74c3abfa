// dayview-bench: what the viewer costs. Prints a table: the size of the
// viewer's code, texts and state and where the document starts; the largest
// document that fits; and the instructions the virtual PC executes for
// start-up, PgDn, End, a Find that misses and a clone on that largest
// document (6144 lines), each beside the least that its work needs.
#include "dayview/generator.hpp"
#include "dayview/hex.hpp"
#include "documents.h"
#include "testbed/machine.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;

// A record costs one length byte plus its text, so an empty line still takes 1 byte and a line of
// 40 characters takes 41.
std::size_t record_bytes(const Records& records) {
    std::size_t bytes = 0;
    for (const std::string& r : records) bytes += 1 + r.size();
    return bytes;
}

// A TAB counts as 8 cells whatever column it stands in, so "a", TAB, "b" gives 1 + 8 + 1 = 10. The
// page, growth and clone figures all rest on this count.
std::size_t cells(const std::string& record) {
    std::size_t n = 0;
    for (const char ch : record) n += ch == '\t' ? 8 : 1;
    return n;
}

// The cells a direct page at `top` draws.
std::size_t page_cells(const Records& records, std::size_t top) {
    std::size_t n = 0;
    // A page is 24 lines; the first test ends the sum early when fewer than 24 lines follow `top`.
    for (std::size_t i = top; i < records.size() && i < top + 24; ++i) n += cells(records[i]);
    return n;
}

// 6144 reading lines grown, a letter at a time on the verse lines, until the
// records fill all the room the image has; dayview-build must take it and
// refuse a byte more.
Records largest_document() {
    Records records = fixtures::reading_document(dayview::kMaxLines);
    // The subtraction is unsigned, so the starting records and the viewer must already fit
    // together under the limit, or `room` would wrap to a huge count.
    std::size_t room = dayview::kImageLimit - dayview::embedded_viewer().size() - record_bytes(records);
    // The index goes round the document and adds at most one letter to a line per pass, so the
    // growth is spread evenly. Only `room` reaching 0 ends the loop, so the growable lines must be
    // able to take all of it.
    for (std::size_t i = 0; room > 0; i = (i + 1) % records.size()) {
        std::string& r = records[i];
        // Records of 0 or 1 byte and those holding a NUL stay as they are. A letter adds one cell,
        // so a line of 78 cells grows to 79 and is then left alone.
        if (r.size() > 1 && r.find('\0') == std::string::npos && cells(r) < 79) {
            r += char('a' + i % 26);
            --room;
        }
    }
    dayview::validate("largest", records, {});
    // The extra byte goes into a copy, so the records returned are still the ones that passed.
    Records over = records;
    over.back() += 'x';
    try {
        dayview::validate("largest", over, {});
        // This is not a BuildError, so it passes the handler below and ends the bench; only the
        // expected refusal is swallowed.
        throw std::runtime_error("dayview-build takes a document larger than the image allows");
    } catch (const dayview::BuildError&) {
    }
    return records;
}

// Every field is finished text. Rows are filled by position, so the order here must match the
// table's columns; size rows leave bound and ratio empty.
struct Row {
    std::string what, measured, bound, ratio, derivation;
};

std::string number(uint64_t value) {
    std::string digits = std::to_string(value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 8192 at i = 1, 4 - 1
        // = 3 gives "8,192". The test on `i` keeps 123456 from starting with a comma.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string average(std::size_t total, std::size_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", double(total) / double(count));
    return text;
}

// An image or segment offset as DOS people write it: 1564h.
std::string offset(std::size_t value) { return dayview::hex(uint32_t(value), 4) + "h"; }

// The ratio is measured over bound to one decimal, so 30,000 against 12,000 shows as 2.5; the
// bound must not be 0.
Row instructions(const std::string& what, uint64_t measured, uint64_t bound, const std::string& derivation) {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.1f", double(measured) / double(bound));
    return {what, number(measured), number(bound), ratio, derivation};
}

// Any stop but idle is an error here, termination included, so this serves only steps after which
// the viewer waits for a key. The count returned covers this one run.
testbed::RunResult run_or_fail(testbed::Machine& m, const char* step) {
    const testbed::RunResult r = m.run();
    if (r.stop != testbed::Stop::idle)
        throw std::runtime_error(std::string(step) + ": " + testbed::to_string(r.stop) + " " + r.detail);
    return r;
}

}  // namespace

// The try block spans the whole of main, and the table is printed only after the last check, so a
// failed step gives a message and exit code 1 with no partial table.
int main() try {
    const std::size_t viewer = dayview::embedded_viewer().size();
    const Records doc = largest_document();
    const std::size_t n = doc.size();
    const std::vector<uint8_t> build = dayview::assemble_build(doc, {});
    std::vector<Row> rows;

    rows.push_back({"viewer code, texts and state",
                    number(viewer - dayview::kViewerCodeOffset) + " bytes",
                    "",
                    "",
                    "image offsets " + offset(dayview::kViewerCodeOffset) + " to " + offset(viewer)});
    rows.push_back({"the document starts at",
                    "image offset " + offset(viewer),
                    "",
                    "",
                    "segment offset " + offset(viewer + dayview::kImageBase)});
    rows.push_back({"largest document that fits",
                    number(record_bytes(doc)) + " bytes of records",
                    "",
                    "",
                    "the image ends by " + number(dayview::kImageLimit) +
                        " (FFFEh less 4,096 for the stack, less 100h); " + "6144 lines of " +
                        average(record_bytes(doc) - n, n) + " bytes each on average"});

    // One machine serves all the steps, and each starts from the page the step before left.
    // Reordering them would invalidate the bounds, which assume a given top line.
    testbed::Machine m;
    m.load(build);
    const uint64_t start = run_or_fail(m, "start-up").instructions;
    // Blank the whole buffer (8192 cells), clear the text area (1920), draw
    // the page, paint the 79 cells of the status line.
    rows.push_back(instructions(
        "start-up to the first page",
        start,
        8192 + 1920 + page_cells(doc, 0) + 79,
        "8,192 + 1,920 + " + number(page_cells(doc, 0)) + " cells drawn + 79 status cells, one store each"));

    m.extended_key(testbed::scan::pgdn);
    const uint64_t pgdn = run_or_fail(m, "PgDn").instructions;
    rows.push_back(
        instructions("one PgDn",
                     pgdn,
                     24 + 1920 + page_cells(doc, 24),
                     "24 length bytes to reach line 24 + 1,920 + " + number(page_cells(doc, 24)) + " cells drawn"));

    // The last full page starts at line n - 24, which for 6144 lines is 6120, so that many length
    // bytes must be passed to find it.
    m.extended_key(testbed::scan::end);
    const uint64_t end = run_or_fail(m, "End").instructions;
    rows.push_back(instructions("End on " + number(n) + " lines",
                                end,
                                (n - 24) + 1920 + page_cells(doc, n - 24),
                                number(n - 24) + " length bytes to reach line " + number(n - 24) +
                                    " (the image has no line index) + 1,920 + " + number(page_cells(doc, n - 24)) +
                                    " cells drawn"));

    // From the first page, so the search examines lines 1 to N - 1 once.
    m.extended_key(testbed::scan::home);
    run_or_fail(m, "Home");
    // The prompt and the typing get a run of their own, so the count taken after Enter holds the
    // search and the redraw alone.
    m.type("Fzqxj");
    run_or_fail(m, "the find prompt");
    m.type("\r");
    // The bell count runs on over the machine's life, so a miss shows as exactly one more than
    // before Enter. A hit would stop the search early and make the bound below wrong.
    const unsigned bells = m.bells();
    const uint64_t find = run_or_fail(m, "Find").instructions;
    if (m.bells() != bells + 1) throw std::runtime_error("the Find did not miss");
    std::size_t searched = 0;
    for (std::size_t i = 1; i < n; ++i) searched += doc[i].size();
    rows.push_back(instructions("a Find that misses over " + number(n) + " lines",
                                find,
                                searched + (n - 1) + 79 + 1920 + page_cells(doc, 0),
                                number(searched) + " text bytes and " + number(n - 1) + " length bytes of lines 1 to " +
                                    number(n - 1) + ", each read once + the 79 status cells repainted + 1,920 + " +
                                    number(page_cells(doc, 0)) + " cells of the page drawn again"));

    // The question is answered in a separate run, which keeps drawing it out of the clone's count.
    m.extended_key(testbed::scan::alt_f);
    run_or_fail(m, "the clone question");
    m.type("y");
    const uint64_t clone = run_or_fail(m, "clone").instructions;
    const std::string written = fixtures::written_document(doc);
    // Written bytes show in file() only once the handle is closed, so this also proves that the
    // clone was closed by the time the viewer waited again. A file that does not exist compares
    // unequal too.
    if (m.file("FEB01.TXT") != written) throw std::runtime_error("the clone file is not the document");
    std::size_t expanded = 0;
    for (const std::string& r : doc) expanded += cells(r);
    rows.push_back(instructions("a clone of the largest document",
                                clone,
                                expanded + 1920 + page_cells(doc, 0),
                                number(expanded) + " bytes of lines with TABs expanded, one store each (the " +
                                    number(written.size() - expanded) +
                                    " bytes of CR LF go from a constant) + 1,920 + " + number(page_cells(doc, 0)) +
                                    " cells of the page drawn again"));

    m.key(0x1B);
    // run_or_fail would reject this run, since it should end in termination, not idle. The return
    // code is empty until then, so a viewer still running fails the check below as well.
    m.run();
    if (m.return_code() != 0) throw std::runtime_error("ESC did not end the program");
    // The build less its MZ header is the image, and adding the load offset gives the segment
    // offset just behind the document. With the image filled to its limit, 4,096 bytes remain from
    // there to the stack top.
    const std::size_t image_end = dayview::kImageBase + build.size() - dayview::kMzHeaderSize;
    // The lowest SP is sampled at the start of basic blocks since load, so the figure covers every
    // step above, not just the last.
    rows.push_back({"stack used",
                    number(dayview::kStackTop - m.lowest_sp()) + " bytes",
                    "",
                    "",
                    "deepest over these runs, of " + number(dayview::kStackTop - image_end) +
                        " between the document's end and FFFEh"});

    std::printf("| what | measured | lower bound | ratio | how the bound is derived |\n");
    std::printf("|---|---:|---:|---:|---|\n");
    for (const Row& r : rows)
        std::printf("| %s | %s | %s | %s | %s |\n",
                    r.what.c_str(),
                    r.measured.c_str(),
                    r.bound.empty() ? "" : r.bound.c_str(),
                    r.ratio.c_str(),
                    r.derivation.c_str());
    std::printf(
        "\nInstructions as the virtual PC counts them (Unicorn's code hook), on a document of %s lines "
        "and %s bytes of records, default mode, colour screen.\n",
        number(n).c_str(),
        number(record_bytes(doc)).c_str());
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "dayview-bench: %s\n", e.what());
    return 1;
}
