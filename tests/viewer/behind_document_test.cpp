// What lies behind the document: the rest of the segment holds what an
// earlier program left, and here that is a record with everything a search
// looks for. No search finds it and no page shows it, whatever page the
// search starts from and whichever line it hit last.
#include "case_names.h"
#include "oracle.h"
#include "search_screen.h"

namespace dayview_test {
namespace {

// The last page holds the last line alone (the page from 72), and the page
// from 49 (End) ends with it. The last line holds "beyond"; no line holds
// "hidden" or an FFh.
constexpr unsigned kLines = 73;

std::vector<std::string> document() {
    std::vector<std::string> doc = reading(kLines, {4, 40});
    doc[kLines - 1] = verse(kLines - 1, "and beyond");
    return doc;
}

// Right behind the last record, and again and again up to the top of the
// segment: a record with a heading's NUL, both find texts and an FFh.
testbed::Config text_behind() {
    std::string record("\t \0Genesis hidden beyond \xFF", 26);
    record.insert(record.begin(), char(record.size()));
    testbed::Config config;
    config.leftovers.assign(record.begin(), record.end());
    return config;
}

// "beyond" on the last line, on row 0 of the page from 72; "71." on row 23
// of the page from 48.
const Highlight beyond_on_last_line{0, 19, "beyond"};
const Highlight line_before_last{23, 11, "71."};

struct BehindCase {
    const char* name;
    std::vector<SearchStep> steps;
};

std::ostream& operator<<(std::ostream& out, const BehindCase& c) { return out << c.name; }

class SearchBehindTheDocument : public testing::TestWithParam<BehindCase> {};

TEST_P(SearchBehindTheDocument, NeverFindsIt) {
    SearchScreen screen(document(), {}, "", text_behind());
    expect_steps(screen, GetParam().steps);
}

const std::string pgdn3 = keys::pgdn + keys::pgdn + keys::pgdn;

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SearchBehindTheDocument,
    testing::Values(
        BehindCase{"Find from the first page", {{find("hidden"), 0, 1, {}}}},
        BehindCase{"Find from a middle page", {{keys::pgdn, 24, 0, {}}, {find("hidden"), 24, 1, {}}}},
        // Its first pass would begin with the line behind the last one.
        BehindCase{"Find from the page of the last line alone", {{pgdn3, 72, 0, {}}, {find("hidden"), 72, 1, {}}}},
        BehindCase{"Find from the last full page", {{keys::end, 49, 0, {}}, {find("hidden"), 49, 1, {}}}},
        BehindCase{"R and F8 after a hit on the last line",
                   {{find("beyond"), 72, 0, beyond_on_last_line}, {"r", 72, 1, {}}, {keys::f8, 72, 2, {}}}},
        BehindCase{"R after a hit on the last line, with the wrap",
                   {{keys::pgdn, 24, 0, {}}, {find("beyond"), 72, 0, beyond_on_last_line}, {"R", 72, 1, {}}}},
        BehindCase{"F2 after a hit on the last line",
                   {{find("beyond"), 72, 0, beyond_on_last_line}, {keys::f2, 0, 0, heading_nul(4)}}},
        BehindCase{"F3 after a hit on the last line",
                   {{find("beyond"), 72, 0, beyond_on_last_line}, {keys::f3, 0, 1, {}}}},
        // F2 and F3 begin two lines behind the hit: behind the last line.
        BehindCase{"F2 after a hit on the line before the last",
                   {{find("71."), 48, 0, line_before_last}, {keys::f2, 0, 0, heading_nul(4)}}},
        BehindCase{"F3 after a hit on the line before the last",
                   {{find("71."), 48, 0, line_before_last}, {keys::f3, 71, 1, {}}}},
        BehindCase{"F2 and F3 from the page of the last line alone",
                   {{pgdn3, 72, 0, {}}, {keys::f2, 0, 0, heading_nul(4)}, {pgdn3 + keys::f3, 0, 1, {}}}}),
    NameByText{});

// Each page form, paged to the end: every page is the document's, and the
// rows behind the last line stay empty.
struct DrawCase {
    const char* tail;
    std::vector<std::pair<std::string, unsigned>> steps;  // keys, then the page's top line
};

std::ostream& operator<<(std::ostream& out, const DrawCase& c) { return out << "tail " << c.tail; }

class DrawBehindTheDocument : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawBehindTheDocument, NeverShowsIt) {
    const DrawCase& c = GetParam();
    SearchScreen screen(document(), {}, c.tail, text_behind());
    const bool direct = std::string_view(c.tail) != " /s" && std::string_view(c.tail) != " /p";
    const fixtures::PageForm form{direct, 0x1F, 0x1F};
    for (const auto& [keys, top] : c.steps) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(screen.press(key_bytes(keys)));
        const std::string differs =
            fixtures::compare_text_area(screen.machine(), fixtures::page_cells(document(), top, form));
        EXPECT_EQ(differs, "") << "the page from line " << top << "\n" << screen.machine().screen_dump();
    }
}

const std::vector<std::pair<std::string, unsigned>> paged_to_the_end = {
    {"pgdn", 24}, {"pgdn", 48}, {"pgdn", 72}, {"pgdn", 72}, {"end", 49}, {"pgdn", 49}, {"down", 50}};

INSTANTIATE_TEST_SUITE_P(Forms,
                         DrawBehindTheDocument,
                         testing::Values(DrawCase{"", paged_to_the_end},
                                         DrawCase{" /c", paged_to_the_end},
                                         DrawCase{" /s", paged_to_the_end},
                                         DrawCase{" /p", {{"space", 24}, {"space", 48}, {"space", 72}}}),
                         NameByText{});

}  // namespace
}  // namespace dayview_test
