// The soak: one seeded run of random keys and mouse actions on a real build
// under the virtual PC, with what the user sees checked after every step. A
// seed fixes everything: the document (1, 23, 24, 25, 485 or 6144 lines,
// mostly with marker spans and lines wider than a row), the mode of work
// (none, "/s", "/c", "/p"), the screen (colour or monochrome), the build
// settings, redirection, the cursor shape found at start, a write or create
// fault or none, and every action, so a failing seed replays exactly.
//
// What each key must show is worked out from the document and the keys
// alone: where the viewer waits (the page, a prompt field, the help window,
// a question), which page the keys bring up and whether they draw it at all,
// what a search finds, where its highlight stands and when the bell rings.
// The run then compares the whole screen (every cell and attribute of rows
// 0-24), standard output, the bells, the clone file, the printer and the
// exit; nothing of the viewer's memory is read.
#pragma once

#include "testbed/machine.h"
#include "viewer_run.h"

#include "dayview/generator.hpp"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace dayview_soak {

inline constexpr unsigned kFixtureLines[] = {1, 23, 24, 25, 485, 6144};
inline constexpr const char* kTails[] = {"", " /s", " /c", " /p"};
inline constexpr unsigned kCombinations = std::size(kFixtureLines) * std::size(kTails) * 2;

struct Plan {
    uint64_t seed = 0;
    unsigned lines = 1;
    unsigned tail = 0;  // index into kTails
    bool monochrome = false;
    dayview::Settings settings;
    bool redirected = false;                        // standard output to a file ("/s" and "/p" only)
    uint8_t cursor_start = 6, cursor_end = 7;       // the shape the viewer finds
    std::vector<testbed::WriteFault> write_faults;  // in a clone or a print
    bool create_fails = false;
    bool marked = false;  // the document with marker spans and lines wider than a row
};

Plan plan_for(uint64_t seed);
std::string describe(const Plan& plan);

// A fixture's records and build, made once per document and settings.
struct Fixture {
    std::vector<std::string> records;
    std::vector<uint8_t> build;
    std::string written;  // what a clone or a print writes
    dayview_test::ProtectedRanges ranges;
};

const Fixture& fixture(unsigned lines, const dayview::Settings& settings = {}, bool marked = false);

// What a run went through, to show what a soak covered.
struct SoakStats {
    unsigned runs = 0, steps = 0, pages_drawn = 0, pages_kept = 0, hits = 0, help_windows = 0, find_fields = 0,
             page_fields = 0, clones = 0, prints = 0, quits = 0, pause_ends = 0, write_errors = 0, create_errors = 0;
    uint64_t dearest_step = 0;  // instructions

    void add(const SoakStats& o);
    std::string text() const;
};

// One seeded run: the machine as the plan has it, or as a fault case sets it
// up (then its text segment says which screen it is, its mouse whether
// clicks count, and so on).
class SoakRun {
public:
    explicit SoakRun(const Plan& plan);
    SoakRun(Plan plan, testbed::Config config);
    ~SoakRun();

    // Runs `steps` random steps and the closing ESC; empty when every rule
    // held, else what broke, with the steps that led there.
    std::string run(unsigned steps);
    const SoakStats& stats() const;
    const testbed::Machine& machine() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Steps for a CI run: fewer where one step can walk 6144 lines.
unsigned ci_steps(const Plan& plan);

// Empty when the seed's run keeps every rule, else the failure and how to
// replay it.
std::string soak(uint64_t seed, unsigned steps, SoakStats* stats = nullptr);

}  // namespace dayview_soak
