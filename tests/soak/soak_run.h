// The soak: one seeded run of random keys and mouse actions on a real build
// under the virtual PC, with every rule that must hold checked after every
// step. A seed fixes everything: the document (1, 23, 24, 25, 485 or 6144
// lines), the mode of work (none, "/s", "/c", "/p"), the screen (colour or
// monochrome), the build settings, redirection, the cursor shape found at
// start, a write or create fault or none, and every action, so a failing
// seed replays exactly.
//
// The run keeps a model of where the viewer waits (the page, a prompt field,
// the help window, a question), of the key step (page_top, current_line, the
// repaint flag, whether a page is drawn) and of the search (its passes, the
// wrap, the hit, the bell), so it knows what each key must do; the pages
// themselves come from the document alone.
#pragma once

#include "documents.h"
#include "oracle.h"
#include "viewer_run.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dayview_soak {

using namespace fixtures;

inline constexpr unsigned kFixtureLines[] = {1, 23, 24, 25, 485, 6144};
inline constexpr const char* kTails[] = {"", " /s", " /c", " /p"};
inline constexpr unsigned kCombinations = std::size(kFixtureLines) * std::size(kTails) * 2;
// Far above the dearest step (a Find that misses, or a clone, over 6144
// lines), far below a hang's endless loop.
inline constexpr uint64_t kStepBudget = 20'000'000;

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
};

// Build settings beside the defaults: text and status colours whose
// highlight (bit 3 set) differs from the status colour, and other clone names.
inline dayview::Settings settings_scheme(uint64_t n) {
    dayview::Settings s;
    switch (n % 4) {
        case 1:
            s.text_attr = 0x70, s.status_attr = 0x30, s.doc_file_name = "READING";
            break;
        case 2:
            s.text_attr = 0x07, s.status_attr = 0x71, s.doc_file_name = "A.B";
            break;
        case 3:
            s.text_attr = 0x9F, s.status_attr = 0x24, s.doc_file_name = "MAR15.DOC";
            break;
    }
    return s;
}

// The low digits of a seed pick the combination, so seeds 0..47 cover them
// all; the higher ones how a monochrome screen is found, the settings, the
// redirection, the cursor shape at start (hidden in one of four), and in one
// run of two a fault: a write of the clone or the print that fails or falls
// short somewhere in the first two, or a create that fails.
inline Plan plan_for(uint64_t seed) {
    static const uint8_t shapes[][2] = {{6, 7}, {0x0B, 0x0C}, {0x20, 0x00}, {0x00, 0x07}};
    Plan plan;
    plan.seed = seed;
    uint64_t rest = seed % kCombinations;
    plan.lines = kFixtureLines[rest % std::size(kFixtureLines)];
    rest /= std::size(kFixtureLines);
    plan.tail = unsigned(rest % std::size(kTails));
    plan.monochrome = rest / std::size(kTails) == 1;
    const uint64_t upper = seed / kCombinations;
    plan.settings = settings_scheme(upper / 2);
    plan.redirected = (plan.tail == 1 || plan.tail == 3) && upper / 8 % 2;
    plan.cursor_start = shapes[upper / 16 % 4][0];
    plan.cursor_end = shapes[upper / 16 % 4][1];
    Rng rng(seed ^ 0xFA17);
    const unsigned fault = unsigned(upper / 5 % 6);
    if (fault == 4) plan.create_fails = true;
    if (fault < 4) {
        const uint16_t handle = fault % 2 ? 4 : 5;  // the printer, or the virtual PC's first file
        const unsigned nth = 1 + rng.below(4 * plan.lines);
        if (fault < 2)
            plan.write_faults.push_back({handle, nth, testbed::WriteFault::Kind::fail, 5, 0});
        else
            plan.write_faults.push_back(
                {handle, nth, testbed::WriteFault::Kind::short_write, 0, uint16_t(rng.below(3))});
    }
    return plan;
}

inline std::string describe(const Plan& p) {
    return std::to_string(p.lines) + " lines, tail \"" + kTails[p.tail] + "\", " +
           (p.monochrome ? "monochrome" : "colour") + ", text " + hex_byte(p.settings.text_attr) + " status " +
           hex_byte(p.settings.status_attr) + " clone " + p.settings.doc_file_name +
           (p.redirected ? ", standard output redirected" : "") + ", cursor " + hex_byte(p.cursor_start) + "-" +
           hex_byte(p.cursor_end) + (p.create_fails ? ", the create fails" : "") +
           (p.write_faults.empty() ? ""
                                   : std::string(", write ") + std::to_string(p.write_faults[0].nth) + " on handle " +
                                         std::to_string(p.write_faults[0].handle) +
                                         (p.write_faults[0].kind == testbed::WriteFault::Kind::fail
                                              ? " fails"
                                              : " takes " + std::to_string(p.write_faults[0].written)));
}

// A fixture's records and build, made once per line count and settings.
struct Fixture {
    std::vector<std::string> records;
    std::vector<uint8_t> build;
    std::string written;  // what a clone or a print writes
    dayview_test::ProtectedRanges ranges;
};

inline const Fixture& fixture(unsigned lines, const dayview::Settings& settings = {}) {
    static std::mutex guard;
    static std::map<std::pair<unsigned, std::string>, std::unique_ptr<Fixture>> made;
    std::lock_guard<std::mutex> lock(guard);
    auto& slot = made[{lines, hex_byte(settings.text_attr) + hex_byte(settings.status_attr) + settings.doc_file_name}];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        slot->records = reading_document(lines);
        dayview::validate("soak", slot->records, settings);
        slot->build = dayview_test::make_build(slot->records, settings);
        slot->written = written_document(slot->records);
        slot->ranges = dayview_test::protected_ranges(slot->build);
    }
    return *slot;
}

// One thing the user does: keys typed (extended keys as 00h and the scan
// code) or a mouse action.
struct Input {
    enum class Kind { keys, press_left, release_left, click_left, press_right, motion } kind;
    std::string keys = {};
    int16_t dx = 0, dy = 0;
};

inline Input keys(std::string bytes) { return {Input::Kind::keys, std::move(bytes)}; }
inline Input extended(uint8_t scan) { return keys(std::string(1, '\0') + char(scan)); }

inline std::string describe(const Input& in) {
    switch (in.kind) {
        case Input::Kind::press_left:
            return "left button down";
        case Input::Kind::release_left:
            return "left button up";
        case Input::Kind::click_left:
            return "left click";
        case Input::Kind::press_right:
            return "right click";
        case Input::Kind::motion:
            return "motion " + std::to_string(in.dx) + "," + std::to_string(in.dy);
        case Input::Kind::keys:
            break;
    }
    if (in.keys.size() == 2 && in.keys[0] == '\0') return "key 00h " + hex_byte(uint8_t(in.keys[1]));
    const uint8_t ch = uint8_t(in.keys[0]);
    return ch > 0x20 && ch < 0x7F ? std::string("key '") + char(ch) + "'" : "key " + hex_byte(ch);
}

// What a run went through, to show what a soak covered.
struct SoakStats {
    unsigned runs = 0, steps = 0, pages_drawn = 0, pages_kept = 0, hits = 0, help_windows = 0, find_fields = 0,
             page_fields = 0, clones = 0, prints = 0, quits = 0, pause_ends = 0, write_errors = 0, create_errors = 0;
    uint64_t dearest_step = 0;  // instructions

    void add(const SoakStats& o) {
        runs += o.runs, steps += o.steps, pages_drawn += o.pages_drawn, pages_kept += o.pages_kept;
        hits += o.hits, help_windows += o.help_windows, find_fields += o.find_fields;
        page_fields += o.page_fields, clones += o.clones, prints += o.prints, quits += o.quits;
        pause_ends += o.pause_ends, write_errors += o.write_errors, create_errors += o.create_errors;
        dearest_step = std::max(dearest_step, o.dearest_step);
    }
    std::string text() const {
        return std::to_string(runs) + " runs, " + std::to_string(steps) + " steps: " + std::to_string(pages_drawn) +
               " pages drawn and " + std::to_string(pages_kept) + " kept, each checked cell by cell; " +
               std::to_string(hits) + " hits highlighted, " + std::to_string(find_fields) + " find and " +
               std::to_string(page_fields) + " page prompts, " + std::to_string(help_windows) + " help windows, " +
               std::to_string(clones) + " clones, " + std::to_string(prints) + " prints, " + std::to_string(quits) +
               " quits, " + std::to_string(pause_ends) + " pause-mode ends, " + std::to_string(write_errors) +
               " write errors, " + std::to_string(create_errors) + " failed creates; dearest step " +
               std::to_string(dearest_step) + " instructions";
    }
};

class SoakRun {
public:
    // The machine as the plan has it, or as a fault case sets it up (then its
    // text segment says which screen it is, its mouse whether clicks count,
    // and so on).
    explicit SoakRun(const Plan& plan) : SoakRun(plan, machine_for(plan)) {}
    SoakRun(Plan plan, testbed::Config config)
        : plan_(as_configured(plan, config)),
          fx_(fixture(plan.lines, plan.settings)),
          rng_(plan.seed),
          mouse_(config.mouse == testbed::MouseDriver::installed),
          m_(start(std::move(config))) {
        text_attr_ = plan_.settings.text_attr;
        screen_attr_ = plan_.monochrome ? 0x07 : text_attr_;
        form_ = {plan_.tail != 1 && plan_.tail != 3, screen_attr_, text_attr_};
        pause_ = plan_.tail == 3;
        working_ = std::min<int>(24, int(fx_.records.size()));  // the first page is drawn at start
    }

    // Runs `steps` random steps and the closing ESC; empty when every rule
    // held, else what broke, with the steps that led there.
    std::string run(unsigned steps) {
        std::string why = check_step("start-up");
        for (unsigned step = 1; why.empty() && step <= steps && !ended_; ++step)
            why = take(next_input(), "step " + std::to_string(step));
        // ESC, sent last, leaves by the quit path from wherever the viewer
        // waits: it closes a field, the help window or the print question first.
        for (unsigned close = 0; why.empty() && !ended_ && close < 4; ++close)
            why = take(closing_input(), "closing ESC");
        if (why.empty() && !ended_) why = "the closing ESC did not end the program";
        if (!why.empty()) return why + "\nlast actions:\n" + history() + m_.screen_dump();
        return {};
    }

    const SoakStats& stats() const { return stats_; }
    const testbed::Machine& machine() const { return m_; }

private:
    static constexpr testbed::Cell sentinel{0xFE, 0xEF};

    enum class Wait { page, page_field, find_field, help, clone_question, print_question, create_error };

    static testbed::Config machine_for(const Plan& plan) {
        testbed::Config config;
        config.stdout_redirected = plan.redirected;
        config.cursor_start = plan.cursor_start;
        config.cursor_end = plan.cursor_end;
        config.write_faults = plan.write_faults;
        config.create_fails = plan.create_fails;
        if (plan.monochrome) {
            config.text_segment = testbed::mono_text_segment;
            // Half the monochrome runs through an EGA's answer, half through
            // the equipment list.
            if (plan.seed / kCombinations % 2) {
                config.ega = testbed::EgaAnswer{1};
            } else {
                config.ega.reset();
                config.equipment = 0x0030;
            }
        }
        return config;
    }

    static Plan as_configured(Plan plan, const testbed::Config& config) {
        plan.monochrome = config.text_segment == testbed::mono_text_segment;
        plan.redirected = config.stdout_redirected;
        plan.cursor_start = config.cursor_start;
        plan.cursor_end = config.cursor_end;
        plan.write_faults = config.write_faults;
        plan.create_fails = config.create_fails;
        return plan;
    }

    testbed::Machine start(testbed::Config config) {
        config.budget = kStepBudget;
        return dayview_test::start_viewer(fx_.build, kTails[plan_.tail], config);
    }

    // ---- what to do next

    Input next_input() {
        switch (wait_) {
            case Wait::page:
                return page_input();
            case Wait::page_field:
                return field_input(std::string(1, char('0' + rng_.below(10))), 3);
            case Wait::find_field:
                return field_input(find_text(), 12);
            case Wait::help:
                return help_input();
            case Wait::clone_question:
                return answer(false);
            case Wait::print_question:
                return answer(true);
            case Wait::create_error:
                return help_input();  // any key, ESC too, takes the message away
        }
        return keys("\r");
    }

    // ESC as the key, the right button or an extended code of 1Bh; a field
    // reads keys only, and takes 00h 1Bh as an extended key to drop.
    Input closing_input() {
        const bool field = wait_ == Wait::page_field || wait_ == Wait::find_field;
        const unsigned way = field ? 2 : rng_.below(3);
        if (way == 0) return {Input::Kind::press_right};
        if (way == 1) return extended(0x1B);
        return keys("\x1B");
    }

    // A key on the page: the navigation keys most, then everything else the
    // viewer names, and others it does not. ESC only comes last.
    Input page_input() {
        static const uint8_t named[] = {0x3B, 0x3C, 0x3D, 0x41, 0x42, 0x21, 0x23};
        static const uint8_t unnamed[] = {
            0x3E, 0x3F, 0x40, 0x43, 0x44, 0x4B, 0x4D, 0x52, 0x53, 0x59, 0x79, 0x85, 0x86, 0x01, 0x0F, 0x1C};
        static const uint8_t navigation[] = {0x51, 0x49, 0x48, 0x50, 0x47, 0x4F};
        const bool dear = plan_.lines > 1000;  // a clone or print of 6144 lines costs millions
        const unsigned roll = rng_.below(100);
        if (roll < 35) return extended(navigation[rng_.below(6)]);
        if (roll < 47) return mouse_input();
        if (roll < 55) return keys(std::string(1, char('0' + rng_.below(10))));
        if (roll < 60) return keys(rng_.chance(50) ? (rng_.chance(50) ? "F" : "f") : std::string("\0\x41", 2));
        if (roll < 65) return rng_.chance(60) ? keys(rng_.chance(50) ? "R" : "r") : extended(0x42);
        if (roll < 70) return extended(rng_.chance(70) ? 0x3C : 0x3D);
        if (roll < 73) return extended(0x3B);
        if (roll < 75 && (!dear || rng_.chance(15))) return extended(rng_.chance(50) ? 0x21 : 0x23);
        if (roll < 84)
            return extended(rng_.chance(30) ? named[rng_.below(std::size(named))]
                                            : unnamed[rng_.below(std::size(unnamed))]);
        return keys(std::string(1, char(ordinary_byte())));
    }

    // Any byte standard input can give as an ordinary key, but ESC (which
    // quits) and Ctrl-C (which DOS takes).
    uint8_t ordinary_byte() {
        static const char common[] = " \r\x08\tqQzZaAyYnN.,;?-*/+=\x7F";
        if (rng_.chance(60)) return uint8_t(common[rng_.below(sizeof common - 1)]);
        uint8_t b;
        do b = uint8_t(1 + rng_.below(255));
        while (b == 0x1B || b == 0x03);
        return b;
    }

    Input mouse_input() {
        switch (rng_.below(6)) {
            case 0:
                return {Input::Kind::click_left};
            case 1:
                return {left_down_ ? Input::Kind::release_left : Input::Kind::press_left};
            case 2:
                return {Input::Kind::release_left};
            default: {
                Input in{Input::Kind::motion};
                in.dy = int16_t(int(rng_.below(61)) - 30);
                in.dx = int16_t(int(rng_.below(41)) - 20);
                return in;
            }
        }
    }

    // What a prompt field gets: mostly the characters wanted (`wanted` from
    // the place the count has reached), now and then a backspace, an extended
    // key, a byte it may refuse; Enter or ESC to end.
    Input field_input(const std::string& wanted, unsigned room) {
        const unsigned roll = rng_.below(100);
        if (roll < 10) return keys("\x08");
        if (roll < 15) return extended(uint8_t(0x3B + rng_.below(20)));
        if (roll < 22) return keys(std::string(1, char(ordinary_byte())));
        if (roll < 30 || field_text_.size() >= room) return keys(rng_.chance(70) ? "\r" : "\x1B");
        return keys(std::string(1, wanted[field_text_.size() % wanted.size()]));
    }

    // Usually a word of the document in either case, so the search finds
    // something; sometimes a piece of a line without its control bytes.
    std::string find_text() {
        if (find_text_.empty()) {
            if (rng_.chance(70)) {
                find_text_ = kWords[rng_.below(std::size(kWords))];
                if (rng_.chance(40))
                    for (char& c : find_text_) c = char(std::toupper(uint8_t(c)));
            } else {
                const std::string& line = fx_.records[rng_.below(unsigned(fx_.records.size()))];
                const std::size_t from = rng_.below(unsigned(line.size()));
                for (std::size_t i = from; i < line.size() && find_text_.size() < 12; ++i)
                    if (uint8_t(line[i]) >= 0x20) find_text_ += line[i];
                if (find_text_.empty()) find_text_ = "zq";  // a miss
            }
        }
        return find_text_;
    }

    Input help_input() {
        if (rng_.chance(35)) {
            switch (rng_.below(3)) {
                case 0:
                    return {Input::Kind::press_right};
                case 1:
                    return extended(0x1B);
                default:
                    return keys("\x1B");
            }
        }
        return rng_.chance(30) ? mouse_input() : page_input();
    }

    // Every way to answer a question: the four yeses, no, and keys and mouse
    // actions that then act as keys (not ESC on the clone question: it quits).
    Input answer(bool print) {
        static const uint8_t yes_scans[] = {0x59, 0x79};
        const unsigned roll = rng_.below(100);
        if (roll < 35) return keys(rng_.chance(50) ? "y" : "Y");
        if (roll < 45) return extended(yes_scans[rng_.below(2)]);
        if (print && roll < 52) return rng_.chance(50) ? keys("\x1B") : Input{Input::Kind::press_right};
        if (roll < 65) return mouse_input();
        return page_input();
    }

    // ---- the model: the key codes an input gives, and where they leave the viewer

    struct Code {
        uint8_t low, high;
    };

    std::vector<Code> codes_of(const Input& in) {
        std::vector<Code> codes;
        if (!mouse_ && in.kind != Input::Kind::keys) return codes;  // no driver: no mouse at all
        switch (in.kind) {
            case Input::Kind::keys:
                for (std::size_t i = 0; i < in.keys.size(); ++i) {
                    if (in.keys[i] == '\0')
                        codes.push_back({uint8_t(in.keys[++i]), 0});
                    else
                        codes.push_back({uint8_t(in.keys[i]), 7});
                }
                break;
            case Input::Kind::press_left:
                if (!left_down_) codes.push_back({0x48, 0});
                left_down_ = true;
                break;
            case Input::Kind::click_left:
                if (!left_down_) codes.push_back({0x51, 0});
                left_down_ = false;
                break;
            case Input::Kind::release_left:
                left_down_ = false;
                break;
            case Input::Kind::press_right:
                codes.push_back({0x1B, 0});
                break;
            case Input::Kind::motion:
                if (in.dy > 10) codes.push_back({0x50, 0});
                if (in.dy < -10) codes.push_back({0x48, 0});
                break;
        }
        return codes;
    }

    static bool is_yes(Code c) { return c.low == 0x59 || c.low == 0x79; }

    // What one key code does where the viewer waits; false when it ends the
    // program.
    bool follow(Code c) {
        switch (wait_) {
            case Wait::page:
                return pause_ ? key_step(c) : command_step(c);
            case Wait::page_field:
            case Wait::find_field: {
                const bool find = wait_ == Wait::find_field;
                if (c.high == 0) return true;  // an extended key is read and dropped
                if (c.low == 0x0D || c.low == 0x1B) return end_field(c.low == 0x1B);
                if (c.low == 0x08) {
                    if (!field_text_.empty()) field_text_.pop_back();
                } else if (find ? (c.low >= 0x20 && c.low < 0x80) : (c.low >= '0' && c.low <= '9')) {
                    field_text_ += char(c.low);
                    if (field_text_.size() == (find ? 12u : 3u)) return end_field(false);
                }
                return true;
            }
            case Wait::help:
                if (c.low != 0x1B) return true;
                wait_ = Wait::page;
                repaint_ = true;
                return key_step({0, 0});
            case Wait::clone_question:
                // A no goes back to the key step as the key it is, but as a
                // command's answer: it opens nothing.
                wait_ = Wait::page;
                repaint_ = true;
                if (!is_yes(c)) return key_step(c);
                if (plan_.create_fails) return wait_ = Wait::create_error, ++stats_.create_errors, true;
                ++stats_.clones;
                clone_ = std::string();
                outputs_due_ = true;
                if (!write_document(5, *clone_)) return false;
                return key_step({0, 0});
            case Wait::print_question:
                wait_ = Wait::page;
                repaint_ = true;
                if (!is_yes(c)) return key_step({uint8_t(c.low | 0x20), c.high});
                ++stats_.prints;
                outputs_due_ = true;
                if (!write_document(4, printed_)) return false;
                return key_step({2, 0});  // the count of the last CR LF
            case Wait::create_error:
                wait_ = Wait::page;
                return key_step({0, 0});
        }
        return true;
    }

    // Clone and print write every line, then its CR LF, each in a write of
    // its own; a write that fails, or takes fewer bytes than asked, ends the
    // program with "DOS Write Error." and what DOS took of it stays.
    bool write_document(uint16_t handle, std::string& out) {
        for (const std::string& record : fx_.records) {
            std::string line = written_document({record});
            const std::string crlf = line.substr(line.size() - 2);
            line.resize(line.size() - 2);
            for (const std::string& bytes : {line, crlf}) {
                const unsigned nth = ++writes_[handle];
                std::size_t took = bytes.size();
                for (const testbed::WriteFault& f : plan_.write_faults)
                    if (f.handle == handle && f.nth == nth)
                        took = f.kind == testbed::WriteFault::Kind::fail ? std::string::npos
                                                                         : std::min<std::size_t>(f.written, took);
                if (took != std::string::npos) out += bytes.substr(0, took);
                if (took != bytes.size()) return write_error_ = handle, false;
            }
        }
        return true;
    }

    // The command keys: help, clone and print wait for their window or
    // question, the find prompt for its field; the searches leave the page
    // to the search. Every other key goes to the key step, a-z capitalised.
    bool command_step(Code c) {
        const bool ext = c.high == 0;
        const uint8_t ch = !ext && c.low >= 'a' && c.low <= 'z' ? uint8_t(c.low & 0xDF) : c.low;
        if (ext && ch == 0x3B) return wait_ = Wait::help, ++stats_.help_windows, true;
        if (ext && ch == 0x21) return wait_ = Wait::clone_question, true;
        if (ext && ch == 0x23) return wait_ = Wait::print_question, true;
        if ((ext && ch == 0x41) || (!ext && ch == 'F')) return enter_field(Wait::find_field), true;
        if (ext && (ch == 0x3C || ch == 0x3D)) {
            // F2 finds the next chapter heading by its NUL, F3 the byte FFh
            // that no line holds; both start behind a hit that is shown.
            search_.single_byte = true;
            search_.text = std::string(1, char(ch == 0x3C ? 0x00 : 0xFF));
            const int start = top_ + search_.hit_row + 1;
            search_.origin = top_ = start < int(fx_.records.size()) ? start : 0;
            return set_up_search();
        }
        if ((ext && ch == 0x42) || (!ext && ch == 'R')) return find_next();
        return key_step({ch, c.high});
    }

    // ---- the search

    bool set_up_search() {
        search_.limit = int(fx_.records.size());
        search_.line = search_.origin = top_;
        if (top_ != 0) search_.may_wrap = true;
        return find_next();
    }

    static std::size_t first_match(const std::string& record, const std::string& text) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; };
        for (std::size_t p = 0; !text.empty() && p + text.size() <= record.size(); ++p) {
            std::size_t i = 0;
            while (i < text.size() && fold(record[p + i]) == text[i]) ++i;
            if (i == text.size()) return p;
        }
        return std::string::npos;
    }

    // A pass from the line after search_.line while below the limit (its
    // first line always, but never one past the document), one wrap to line
    // 1 when allowed; a hit shows its aligned page, a miss rings the bell.
    bool find_next() {
        const int n = int(fx_.records.size());
        for (;;) {
            int line = search_.line + 1;
            if (line < n) {
                do {
                    if (const std::size_t p = first_match(fx_.records[std::size_t(line)], search_.text);
                        p != std::string::npos) {
                        search_.hit_offset = int(p);
                        search_.line = line;
                        search_.hit_row = line % 24;
                        search_.shown = true;
                        return draw_at(line - line % 24);
                    }
                } while (++line < search_.limit);
            }
            if (!search_.may_wrap) break;
            search_.line = 0;
            search_.may_wrap = false;
            search_.limit = search_.origin;
        }
        ++bells_;
        forget_search_hit();
        int line = top_;
        if (search_.single_byte) search_.single_byte = false, --line;
        return draw_at(std::max(line, 0));  // one line above line 0 is line 0
    }

    void forget_search_hit() {
        search_.hit_row = search_.hit_offset = search_.origin = 0;
        search_.shown = false;
    }

    // The key step: the six navigation targets, the quiet keys, the page
    // prompt, the repaint after a command, pause mode's next page and end.
    bool key_step(Code c) {
        const int n = int(fx_.records.size());
        const auto clamp = [&](int line) { return line >= n ? top_ : line < 0 ? 0 : line; };
        forget_search_hit();
        if (c.low == 0x1B) return quit_ = true, false;
        if (pause_) {
            if (working_ >= n) return pause_end_ = true, false;
            return draw_at(working_);
        }
        if (c.high == 0) {
            switch (c.low) {
                case 0x51:
                    return draw_at(clamp(working_));
                case 0x49:
                    return draw_at(working_ - 24 <= 0 ? 0 : clamp(working_ - 48));
                case 0x48:
                    return draw_at(clamp(top_ - 1));
                case 0x50:
                    return draw_at(clamp(working_ - 23));
                case 0x47:
                    return draw_at(0);
                case 0x4F:
                    return draw_at(clamp(n - 24));
            }
        }
        if (repaint_) {
            repaint_ = false;
            return draw_at(top_);
        }
        if (c.high == 0) return working_ = top_, true;
        if (c.low >= '0' && int8_t(c.low) < ':') return enter_field(Wait::page_field), true;
        working_ = std::max(0, working_ - 24);
        return true;
    }

    bool end_field(bool cancelled) {
        const bool find = wait_ == Wait::find_field;
        wait_ = Wait::page;
        if (find) {
            // The text as the prompt folds it; an empty one stays, so a
            // repeat then searches for nothing and misses.
            search_.text = field_text_;
            for (char& ch : search_.text)
                if (ch >= 'A' && ch <= 'Z') ch = char(ch | 0x20);
            if (!field_text_.empty()) return set_up_search();
            return key_step({' ', 7});  // and the key step gets a blank
        }
        if (cancelled) {
            working_ = std::max(0, working_ - 24);
            return true;
        }
        if (field_text_.empty()) return draw_at(top_);
        // An 8-bit page index: page 0 is page 256, page 257 page 1 again.
        const int n = int(fx_.records.size());
        const int line = int(uint8_t(std::stoul(field_text_) - 1)) * 24;
        return draw_at(line >= n ? top_ : line);
    }

    bool draw_at(int line) {
        top_ = line;
        working_ = line + std::min(24, int(fx_.records.size()) - line);
        draw_due_ = true;
        return true;
    }

    void enter_field(Wait field) {
        ++(field == Wait::find_field ? stats_.find_fields : stats_.page_fields);
        wait_ = field;
        field_text_.clear();
        find_text_.clear();
    }

    // After a step on the page: page_top, current_line, the repaint flag,
    // whether a page was drawn, the hit and the bells are what the keys
    // asked for.
    std::string check_key_step() {
        const int top = m_.peek16("page_top"), working = m_.peek16("current_line");
        const bool shown = m_.peek8("hit_shown") == 1;
        if (shown != search_.shown ||
            (shown && (m_.peek8("hit_row") != search_.hit_row || m_.peek8("hit_offset") != search_.hit_offset)))
            return std::string("the search ") + (shown ? "shows a hit on row " : "shows no hit") +
                   (shown ? std::to_string(m_.peek8("hit_row")) + " at byte " + std::to_string(m_.peek8("hit_offset"))
                          : "") +
                   "; the keys ask for " +
                   (search_.shown
                        ? "row " + std::to_string(search_.hit_row) + " byte " + std::to_string(search_.hit_offset)
                        : std::string("none"));
        if (m_.bells() != bells_)
            return std::to_string(m_.bells()) + " bells; the keys ask for " + std::to_string(bells_);
        if (top != top_ || working != working_ || drawn_ != draw_due_ || m_.peek8("repaint_after_command") != repaint_)
            return "the key step left page_top " + std::to_string(top) + ", current_line " + std::to_string(working) +
                   (drawn_ ? ", drawn" : ", not drawn") + ", repaint flag " +
                   std::to_string(m_.peek8("repaint_after_command")) + "; the keys ask for " + std::to_string(top_) +
                   ", " + std::to_string(working_) + (draw_due_ ? ", drawn" : ", not drawn") + ", " +
                   std::to_string(repaint_);
        return {};
    }

    void feed(const Input& in) {
        switch (in.kind) {
            case Input::Kind::keys:
                m_.type(in.keys);
                break;
            case Input::Kind::press_left:
                m_.press(testbed::Button::left);
                break;
            case Input::Kind::release_left:
                m_.release(testbed::Button::left);
                break;
            case Input::Kind::click_left:
                m_.press(testbed::Button::left);
                m_.release(testbed::Button::left);
                break;
            case Input::Kind::press_right:
                m_.press(testbed::Button::right);
                m_.release(testbed::Button::right);
                break;
            case Input::Kind::motion:
                m_.move(in.dx, in.dy);
                break;
        }
    }

    // ---- one step and its checks

    std::string take(const Input& in, const std::string& label) {
        log_.push_back(label + ": " + describe(in));
        if (log_.size() > 16) log_.pop_front();
        draw_due_ = false;
        for (const Code c : codes_of(in))
            if (!follow(c)) {
                ended_ = true;
                break;
            }
        const testbed::Cell under = m_.cell(23, 79);
        m_.set_cell(23, 79, sentinel);
        feed(in);
        const testbed::RunResult r = m_.run();
        drawn_ = m_.cell(23, 79) != sentinel;
        if (!drawn_) m_.set_cell(23, 79, under);
        ++stats_.steps;
        stats_.dearest_step = std::max(stats_.dearest_step, r.instructions);
        return check_step(label);
    }

    std::string check_step(const std::string& label) {
        const auto fail = [&](const std::string& what) { return label + ": " + what; };
        if (const auto kept = dayview_test::memory_kept(m_, fx_.ranges); !kept) return fail(kept.message());
        if (std::string odd = unexpected_services(m_); !odd.empty()) return fail(odd);
        // What clone and print wrote: all of it, or up to a failed write.
        if (outputs_due_) {
            outputs_due_ = false;
            if (m_.file(plan_.settings.doc_file_name) != clone_)
                return fail(clone_ ? "the clone file does not hold what was written" : "a clone file was made");
            if (m_.printer_bytes() != printed_) return fail("the printer does not hold what was printed");
        } else if (m_.printer_bytes().size() != printed_.size()) {
            return fail("the printer got bytes with no print");
        }
        if (ended_) {
            if (quit_) return ++stats_.quits, blanked(fail, 24, 34);
            if (pause_end_) return ++stats_.pause_ends, blanked(fail, 0, 0);
            if (write_error_) return ++stats_.write_errors, write_error_exit(fail);
        }
        if (m_.last_stop() != testbed::Stop::idle)
            return fail("the viewer stopped: " + testbed::to_string(m_.last_stop()) + " " + m_.last_detail());
        if (wait_ == Wait::page)
            if (std::string why = check_key_step(); !why.empty()) return fail(why);
        return check_look(fail);
    }

    // A write error's exit: the message behind the command's question, the
    // status line and the cursor's shape as at start, nothing blanked.
    template <class Fail>
    std::string write_error_exit(const Fail& fail) {
        if (m_.last_stop() != testbed::Stop::terminated || m_.return_code() != 0)
            return fail("a write error did not end the program with return code 0");
        const std::string& question = write_error_ == 5 ? kCloneQuestion : kPrintQuestion;
        if (!behind_question(question, "DOS Write Error.\r\n"))
            return fail("the write error's message is not behind the question");
        const testbed::Cursor c = m_.cursor();
        if (c.start != plan_.cursor_start || c.end != plan_.cursor_end)
            return fail("the write error's exit left another cursor shape");
        const testbed::Cell corner{' ', plan_.monochrome ? uint8_t(0x07) : text_attr_};
        std::string diff = compare_status_row(m_, pause_, plan_.settings.status_attr, corner);
        return diff.empty() ? diff : fail(diff);
    }

    // A message the console writes right behind a question in the middle
    // of the cleared text area (the clone's runs on into row 11); redirected,
    // both go to the file and the rows stay blank.
    bool behind_question(const std::string& question, const std::string& message) const {
        const std::string blank(160, form_.direct ? '\0' : ' ');
        const std::string rows = m_.row_text(10) + m_.row_text(11);
        if (plan_.redirected) return rows == blank && m_.stdout_bytes().ends_with(question + message);
        const std::size_t at = question == kCloneQuestion ? 5 : 29;
        const std::string shown = message.substr(0, message.size() - 2);  // CR LF moves the cursor only
        return rows == (blank.substr(0, at) + question + shown + blank).substr(0, 160);
    }

    template <class Fail>
    std::string blanked(const Fail& fail, uint8_t row, uint8_t col) {
        std::string why = compare_blanked_exit(m_, row, col, plan_.cursor_start, plan_.cursor_end);
        return why.empty() ? why : fail(why);
    }

    // Where the viewer waits shows on the screen, or in standard output when
    // that is redirected; on the page, rows 0-23 hold the page at page_top
    // and row 24 the status line.
    template <class Fail>
    std::string check_look(const Fail& fail) {
        const testbed::Cursor cursor = m_.cursor();
        const auto shows = [&](int row, int col, const std::string& text) {
            return plan_.redirected ? m_.stdout_bytes().ends_with(text)
                                    : m_.row_text(row).compare(std::size_t(col), text.size(), text) == 0;
        };
        switch (wait_) {
            case Wait::page_field:
            case Wait::find_field:
                // The prompt shows the cursor as it was found at start.
                if (cursor.start != plan_.cursor_start || cursor.end != plan_.cursor_end)
                    return fail("the cursor has another shape in a prompt field");
                if (!plan_.redirected &&
                    !shows(24, wait_ == Wait::find_field ? 35 : 45, wait_ == Wait::find_field ? "Find:" : "Page:"))
                    return fail("no prompt on the status row");
                return {};
            case Wait::help: {
                const testbed::Cell corner = m_.cell(0, 0);
                if (plan_.redirected
                        ? corner != testbed::Cell{' ', plan_.monochrome ? uint8_t(0x0F) : plan_.settings.mark3_attr}
                        : corner.ch != 0xDA || m_.cell(15, 38).ch != 0xD9)
                    return fail("no help window");
                return {};
            }
            case Wait::clone_question:
                return shows(10, 5, kCloneQuestion) ? "" : fail("no clone question");
            case Wait::print_question:
                return shows(10, 29, kPrintQuestion) ? "" : fail("no print question");
            case Wait::create_error:
                return behind_question(kCloneQuestion, "DOS Create Error.\r\n")
                           ? ""
                           : fail("no create error behind the clone question");
            case Wait::page:
                break;
        }
        if (cursor.start != 0x20 || cursor.end != 0) return fail("the cursor is not hidden on the page");
        const uint16_t top = m_.peek16("page_top");
        std::vector<testbed::Cell> want;
        if (drawn_ || shown_.empty()) {
            if (top >= fx_.records.size()) return fail("page_top " + std::to_string(top) + " past the end");
            // Redirected, the lines go to the file and the text area stays blank.
            want = page_cells(plan_.redirected ? std::vector<std::string>{} : fx_.records, top, form_);
            if (plan_.redirected && !m_.stdout_bytes().ends_with(stdout_page(fx_.records, top)))
                return fail("standard output does not end with the page at line " + std::to_string(top));
            ++stats_.pages_drawn;
            if (search_.shown) {
                ++stats_.hits;
                highlight(top, want);
            }
        } else {
            // Nothing drawn: the page stays as the last draw left it.
            ++stats_.pages_kept;
            if (top != shown_top_) return fail("page_top moved without a draw");
            want = shown_;
        }
        if (std::string diff = compare_text_area(m_, want); !diff.empty())
            return fail((drawn_ ? "the page at line " : "the page left at line ") + std::to_string(top) + ": " + diff);
        shown_ = want;
        shown_top_ = top;
        const testbed::Cell corner{' ', plan_.monochrome ? uint8_t(0x07) : text_attr_};
        if (std::string diff = compare_status_row(m_, pause_, plan_.settings.status_attr, corner); !diff.empty())
            return fail(diff);
        return {};
    }

    // The hit's cells take the highlight: from its screen column (a TAB is
    // 8 columns), as many as the find text has bytes.
    void highlight(uint16_t top, std::vector<testbed::Cell>& want) const {
        const std::string& record = fx_.records[std::size_t(top + search_.hit_row)];
        unsigned column = 0;
        for (int i = 0; i < search_.hit_offset; ++i) column += record[std::size_t(i)] == '\t' ? 8 : 1;
        for (unsigned i = 0; i < search_.text.size() && column + i < 80; ++i)
            want[unsigned(search_.hit_row) * 80 + column + i].attr =
                plan_.monochrome ? 0xF0 : uint8_t(plan_.settings.status_attr | 0x08);
    }

    std::string history() const {
        std::string text;
        for (const std::string& line : log_) text += "  " + line + "\n";
        return text;
    }

    Plan plan_;
    const Fixture& fx_;
    Rng rng_;
    bool mouse_;
    testbed::Machine m_;
    uint8_t text_attr_ = 0, screen_attr_ = 0;
    PageForm form_;
    bool pause_ = false;

    Wait wait_ = Wait::page;
    std::string field_text_;  // what the open field holds
    std::string find_text_;   // what the soak means to type into the find field
    // The key step's state as the keys make it: page_top, current_line, the
    // repaint flag; whether this step draws, whether it searched.
    int top_ = 0, working_ = 0;
    bool repaint_ = false, draw_due_ = true;
    struct {
        int line = 0, limit = 0, origin = 0;  // search_line, search_limit, search_origin
        bool may_wrap = false, single_byte = false;
        std::string text;  // folded
        int hit_row = 0, hit_offset = 0;
        bool shown = false;
    } search_;
    unsigned bells_ = 0;
    bool left_down_ = false;
    bool ended_ = false, quit_ = false, pause_end_ = false;
    // What the clone file and the printer must hold, and whether a step
    // wrote to them; the writes so far per handle; the handle whose write
    // failed.
    std::optional<std::string> clone_;
    std::string printed_;
    bool outputs_due_ = false;
    std::map<uint16_t, unsigned> writes_;
    uint16_t write_error_ = 0;

    bool drawn_ = true;
    std::vector<testbed::Cell> shown_;
    uint16_t shown_top_ = 0;
    std::deque<std::string> log_;
    SoakStats stats_{1};
};

}  // namespace dayview_soak
