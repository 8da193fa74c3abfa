// The soak under the virtual PC, as CI runs it: every combination of
// document, mode of work and screen once, each a short seeded run. Longer
// runs, and the replay of one seed, are scripts/soak.sh (dayview-soak).
//
// A seed that fails once joins ci_seeds() below, with a note of what it found.
#include "soak_run.h"

#include <gtest/gtest.h>

namespace dayview_soak {
namespace {

std::string combination_name(const ::testing::TestParamInfo<uint64_t>& info) {
    const Plan plan = plan_for(info.param);
    const char* modes[] = {"default", "s", "c", "p"};
    return "lines" + std::to_string(plan.lines) + "_" + modes[plan.tail] + (plan.monochrome ? "_mono" : "_colour");
}

class Soak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Soak, EveryRuleHoldsAfterEveryStep) {
    const uint64_t seed = GetParam();
    const std::string why = soak(seed, ci_steps(plan_for(seed)));
    EXPECT_TRUE(why.empty()) << why;
}

// Each combination once, each with other settings, redirection and cursor.
std::vector<uint64_t> ci_seeds() {
    std::vector<uint64_t> seeds;
    for (uint64_t i = 0; i < kCombinations; ++i) seeds.push_back(i + kCombinations * i);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Combinations, Soak, ::testing::ValuesIn(ci_seeds()), combination_name);

}  // namespace
}  // namespace dayview_soak
