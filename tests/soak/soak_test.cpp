// The soak under the virtual PC. In CI: every combination of document,
// mode of work and screen once, each a short seeded run. A longer run, and
// the replay of one seed, are a command away:
//
//   DAYVIEW_SOAK_RUNS=2000 dayview_tests --gtest_filter='SoakLong.*'
//       (optional: DAYVIEW_SOAK_FIRST=48, the first seed; DAYVIEW_SOAK_STEPS=400)
//   DAYVIEW_SOAK_SEED=1234 [DAYVIEW_SOAK_STEPS=400] dayview_tests --gtest_filter='SoakReplay.*'
//
// A seed that fails once joins ci_seeds() below, with a note of what it found.
#include "soak_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

namespace dayview_soak {
namespace {

std::optional<uint64_t> env_number(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

// Steps for a CI run: fewer where one step can walk 6144 lines.
unsigned ci_steps(const Plan& plan) { return plan.lines > 1000 ? 25 : 80; }

// Empty when the seed's run keeps every rule, else the failure and how to
// replay it.
std::string soak(uint64_t seed, unsigned steps, SoakStats* stats = nullptr) {
    const Plan plan = plan_for(seed);
    SoakRun run(plan);
    const std::string why = run.run(steps);
    if (stats) stats->add(run.stats());
    if (why.empty()) return why;
    return "seed " + std::to_string(seed) + " (" + describe(plan) + "), " + std::to_string(steps) + " steps: " + why +
           "\nreplay: DAYVIEW_SOAK_SEED=" + std::to_string(seed) + " DAYVIEW_SOAK_STEPS=" + std::to_string(steps) +
           " dayview_tests --gtest_filter='SoakReplay.*'\n";
}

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

TEST(SoakReplay, OneSeed) {
    const auto seed = env_number("DAYVIEW_SOAK_SEED");
    if (!seed) GTEST_SKIP() << "set DAYVIEW_SOAK_SEED (and DAYVIEW_SOAK_STEPS) to replay a seed";
    const unsigned steps = unsigned(env_number("DAYVIEW_SOAK_STEPS").value_or(ci_steps(plan_for(*seed))));
    SoakStats stats;
    const std::string why = soak(*seed, steps, &stats);
    EXPECT_TRUE(why.empty()) << why;
    std::printf("soak: seed %llu (%s): %s\n",
                (unsigned long long)*seed,
                describe(plan_for(*seed)).c_str(),
                stats.text().c_str());
}

// Many seeds on every core; each failure is reported with its replay line.
TEST(SoakLong, ManySeeds) {
    const auto runs = env_number("DAYVIEW_SOAK_RUNS");
    if (!runs) GTEST_SKIP() << "set DAYVIEW_SOAK_RUNS (and DAYVIEW_SOAK_FIRST, DAYVIEW_SOAK_STEPS)";
    const uint64_t first = env_number("DAYVIEW_SOAK_FIRST").value_or(kCombinations);
    const auto steps = env_number("DAYVIEW_SOAK_STEPS");
    std::atomic<uint64_t> next{first};
    std::mutex guard;
    std::vector<std::string> failures;
    SoakStats total;
    const auto worker = [&] {
        for (uint64_t seed; (seed = next++) < first + *runs;) {
            const unsigned n = steps ? unsigned(*steps) : 5 * ci_steps(plan_for(seed));
            SoakStats stats;
            std::string why = soak(seed, n, &stats);
            std::lock_guard<std::mutex> lock(guard);
            total.add(stats);
            if (!why.empty()) failures.push_back(std::move(why));
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& t : threads) t = std::thread(worker);
    for (auto& t : threads) t.join();
    for (const std::string& why : failures) ADD_FAILURE() << why;
    std::printf("soak: seeds %llu to %llu, %zu failed; %s\n",
                (unsigned long long)first,
                (unsigned long long)(first + *runs - 1),
                failures.size(),
                total.text().c_str());
}

}  // namespace
}  // namespace dayview_soak
