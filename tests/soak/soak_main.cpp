// dayview-soak: the soak beyond CI. Many seeds on every core, or one seed
// replayed; each failure is printed with its replay line, and the exit code
// is 1 when any seed failed.
//
//   dayview-soak --runs N [--first SEED] [--steps STEPS]
//       seeds SEED (default 48, behind the CI seeds) to SEED + N - 1, each
//       with STEPS steps (default five times a CI run's)
//   dayview-soak --seed SEED [--steps STEPS]
//       one seed, STEPS steps (default a CI run's), and what it covered
#include "soak_run.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace dayview_soak;

int usage() {
    std::fprintf(stderr,
                 "usage: dayview-soak --runs N [--first SEED] [--steps STEPS]\n"
                 "       dayview-soak --seed SEED [--steps STEPS]\n");
    return 2;
}

int many(uint64_t first, uint64_t runs, std::optional<uint64_t> steps) {
    std::atomic<uint64_t> next{first};
    std::mutex guard;
    std::vector<std::string> failures;
    SoakStats total;
    const auto worker = [&] {
        for (uint64_t seed; (seed = next++) < first + runs;) {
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
    for (const std::string& why : failures) std::printf("%s\n", why.c_str());
    std::printf("soak: seeds %llu to %llu, %zu failed; %s\n",
                (unsigned long long)first,
                (unsigned long long)(first + runs - 1),
                failures.size(),
                total.text().c_str());
    return failures.empty() ? 0 : 1;
}

int one(uint64_t seed, std::optional<uint64_t> steps) {
    SoakStats stats;
    const std::string why = soak(seed, unsigned(steps.value_or(ci_steps(plan_for(seed)))), &stats);
    if (!why.empty()) std::printf("%s\n", why.c_str());
    std::printf(
        "soak: seed %llu (%s): %s\n", (unsigned long long)seed, describe(plan_for(seed)).c_str(), stats.text().c_str());
    return why.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<uint64_t> runs, first, seed, steps;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        char* end = nullptr;
        if (i + 1 == argc) return usage();
        const uint64_t value = std::strtoull(argv[++i], &end, 10);
        if (*end) return usage();
        if (!std::strcmp(word, "--runs"))
            runs = value;
        else if (!std::strcmp(word, "--first"))
            first = value;
        else if (!std::strcmp(word, "--seed"))
            seed = value;
        else if (!std::strcmp(word, "--steps"))
            steps = value;
        else
            return usage();
    }
    if (runs.has_value() == seed.has_value() || (seed && first)) return usage();
    return seed ? one(*seed, steps) : many(first.value_or(kCombinations), *runs, steps);
}
