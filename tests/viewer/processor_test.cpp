// The entry code on an 8086 and on a 286: the build says it needs a 386 and
// ends, before any 32-bit instruction runs.
#include "viewer_run.h"

namespace dayview_test {
namespace {

using testbed::Config;
using testbed::Machine;
using testbed::Processor;
using testbed::Stop;

class OlderProcessor : public testing::TestWithParam<Processor> {};

TEST_P(OlderProcessor, SaysSoAndEndsWithoutRunningA386Instruction) {
    Config config;
    config.processor = GetParam();
    config.stdout_redirected = true;
    const Machine m = start_viewer(make_build({{"a line"}}), "", config);
    ASSERT_EQ(m.last_stop(), Stop::terminated) << m.last_detail();
    EXPECT_EQ(m.return_code(), 0);
    EXPECT_EQ(m.stdout_bytes(), "This program needs a 386 or later processor.\r\n");
    EXPECT_EQ(m.cursor().start, config.cursor_start);  // the screen untouched
}

INSTANTIATE_TEST_SUITE_P(Entry,
                         OlderProcessor,
                         testing::Values(Processor::i8086, Processor::i286),
                         [](const auto& info) { return info.param == Processor::i8086 ? "i8086" : "i286"; });

// The same test, played as a 386, runs on into the viewer.
TEST(OlderProcessor, A386GoesOnToTheFirstPage) {
    const Machine m = start_viewer(make_build({{"a line"}}));
    EXPECT_EQ(m.last_stop(), Stop::idle) << m.last_detail();
    EXPECT_EQ(m.row_text(0).substr(0, 6), "a line");
}

}  // namespace
}  // namespace dayview_test
