// The soak's run: what each step must show, worked out from the document
// and the keys alone, and the comparison with what the virtual PC shows.
#include "soak_run.h"

#include "documents.h"
#include "oracle.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace dayview_soak {

using namespace fixtures;

namespace {

// Far above the dearest step (a Find that misses, or a clone, over 6144
// lines), far below a hang's endless loop.
constexpr uint64_t kStepBudget = 20'000'000;

// Build settings beside the defaults: text and status colours whose
// highlight (bit 3 set) differs from the status colour, and other clone names.
dayview::Settings settings_scheme(uint64_t n) {
    dayview::Settings s;
    switch (n % 4) {
        case 1:
            s.text_attr = 0x70, s.status_attr = 0x30, s.doc_file_name = "READING";
            break;
        case 2:
            s.text_attr = 0x07, s.status_attr = 0x71, s.doc_file_name = "A.B";
            break;
        case 3:
            // Markers a find text can hold.
            s.text_attr = 0x9F, s.status_attr = 0x24, s.doc_file_name = "MAR15.DOC";
            s.mark1_char = '~', s.mark2_char = '|', s.mark3_char = '^', s.mark3_attr = 0x2A;
            break;
    }
    return s;
}

std::string marks_of(const dayview::Settings& s) {
    return {char(s.mark1_char), char(s.mark2_char), char(s.mark3_char)};
}

// One thing the user does: keys typed (extended keys as 00h and the scan
// code) or a mouse action.
struct Input {
    enum class Kind { keys, press_left, release_left, click_left, press_right, motion } kind;
    std::string keys = {};
    int16_t dx = 0, dy = 0;
};

Input keys(std::string bytes) { return {Input::Kind::keys, std::move(bytes)}; }
Input extended(uint8_t scan) { return keys(std::string(1, '\0') + char(scan)); }

constexpr uint8_t kEsc = 0x1B;  // the ESC key's character, and the code the right button gives

std::string describe(const Input& in) {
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

}  // namespace

// The low digits of a seed pick the combination, so seeds 0..47 cover them
// all; the higher ones how a monochrome screen is found, the settings, the
// redirection, the cursor shape at start (hidden in one of four), and in one
// run of two a fault: a write of the clone or the print that fails or falls
// short somewhere in the first two, or a create that fails. Three runs in
// four get the marked document.
Plan plan_for(uint64_t seed) {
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
    plan.marked = Rng(seed ^ 0x3A7C).chance(75);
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

std::string describe(const Plan& p) {
    return std::to_string(p.lines) + " lines, tail \"" + kTails[p.tail] + "\", " +
           (p.monochrome ? "monochrome" : "colour") + ", text " + hex_byte(p.settings.text_attr) + " status " +
           hex_byte(p.settings.status_attr) + " clone " + p.settings.doc_file_name +
           (p.marked ? ", markers and wide lines" : "") + (p.redirected ? ", standard output redirected" : "") +
           ", cursor " + hex_byte(p.cursor_start) + "-" + hex_byte(p.cursor_end) +
           (p.create_fails ? ", the create fails" : "") +
           (p.write_faults.empty() ? ""
                                   : std::string(", write ") + std::to_string(p.write_faults[0].nth) + " on handle " +
                                         std::to_string(p.write_faults[0].handle) +
                                         (p.write_faults[0].kind == testbed::WriteFault::Kind::fail
                                              ? " fails"
                                              : " takes " + std::to_string(p.write_faults[0].written)));
}

const Fixture& fixture(unsigned lines, const dayview::Settings& settings, bool marked) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<Fixture>> made;
    std::lock_guard<std::mutex> lock(guard);
    auto& slot = made[std::to_string(lines) + (marked ? "m" : "") + hex_byte(settings.text_attr) +
                      hex_byte(settings.status_attr) + settings.doc_file_name + marks_of(settings)];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        slot->records = marked ? marked_document(lines, marks_of(settings)) : reading_document(lines);
        dayview::validate("soak", slot->records, settings);
        slot->build = dayview_test::make_build(slot->records, settings);
        slot->written = written_document(slot->records);
        slot->ranges = dayview_test::protected_ranges(slot->build);
    }
    return *slot;
}

void SoakStats::add(const SoakStats& o) {
    runs += o.runs, steps += o.steps, pages_drawn += o.pages_drawn, pages_kept += o.pages_kept;
    hits += o.hits, help_windows += o.help_windows, find_fields += o.find_fields;
    page_fields += o.page_fields, clones += o.clones, prints += o.prints, quits += o.quits;
    pause_ends += o.pause_ends, write_errors += o.write_errors, create_errors += o.create_errors;
    dearest_step = std::max(dearest_step, o.dearest_step);
}

std::string SoakStats::text() const {
    return std::to_string(runs) + " runs, " + std::to_string(steps) + " steps: " + std::to_string(pages_drawn) +
           " pages drawn and " + std::to_string(pages_kept) + " kept, each checked cell by cell; " +
           std::to_string(hits) + " hits highlighted, " + std::to_string(find_fields) + " find and " +
           std::to_string(page_fields) + " page prompts, " + std::to_string(help_windows) + " help windows, " +
           std::to_string(clones) + " clones, " + std::to_string(prints) + " prints, " + std::to_string(quits) +
           " quits, " + std::to_string(pause_ends) + " pause-mode ends, " + std::to_string(write_errors) +
           " write errors, " + std::to_string(create_errors) + " failed creates; dearest step " +
           std::to_string(dearest_step) + " instructions";
}

class SoakRun::Impl {
public:
    Impl(Plan plan, testbed::Config config)
        : plan_(as_configured(plan, config)),
          fx_(fixture(plan.lines, plan.settings, plan.marked)),
          rng_(plan.seed),
          mouse_(config.mouse == testbed::MouseDriver::installed),
          m_(start(std::move(config))) {
        const dayview::Settings& s = plan_.settings;
        form_ = {plan_.tail != 1 && plan_.tail != 3,
                 plan_.monochrome ? uint8_t(0x07) : s.text_attr,
                 s.text_attr,
                 {{s.mark1_char, s.mark1_attr}, {s.mark2_char, s.mark2_attr}, {s.mark3_char, s.mark3_attr}}};
        pause_ = plan_.tail == 3;
        // Start-up clears the screen, paints the status line and draws the
        // first page; column 79 of the status row keeps the clear's blank.
        screen_.assign(kScreenCells, testbed::Cell{' ', form_.screen_attr});
        paint_status_row(screen_, pause_, s.status_attr);
        draw_at(0);
    }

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

private:
    static constexpr testbed::Cell sentinel{0xFE, 0xEF};

    enum class Wait { page, page_field, find_field, help, clone_question, print_question, create_error };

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
        if (way == 1) return extended(testbed::scan::alt_right_bracket);
        return keys(std::string(1, char(kEsc)));
    }

    // A key on the page: the navigation keys most, then everything else the
    // viewer names, and others it does not. ESC only comes last.
    Input page_input() {
        using namespace testbed::scan;
        static const uint8_t named[] = {f1, f2, f3, f7, f8, alt_f, alt_h};
        static const uint8_t unnamed[] = {
            f4, f5, f6, f9, f10, left, right, insert, del, shift_f6, alt_2, f11, f12, alt_esc, shift_tab, alt_enter};
        static const uint8_t navigation[] = {pgdn, pgup, up, down, home, end};
        const bool dear = plan_.lines > 1000;  // a clone or print of 6144 lines costs millions
        const unsigned roll = rng_.below(100);
        if (roll < 35) return extended(navigation[rng_.below(6)]);
        if (roll < 47) return mouse_input();
        if (roll < 55) return keys(std::string(1, char('0' + rng_.below(10))));
        if (roll < 60) return rng_.chance(50) ? keys(rng_.chance(50) ? "F" : "f") : extended(f7);
        if (roll < 65) return rng_.chance(60) ? keys(rng_.chance(50) ? "R" : "r") : extended(f8);
        if (roll < 70) return extended(rng_.chance(70) ? f2 : f3);
        if (roll < 73) return extended(f1);
        if (roll < 75 && (!dear || rng_.chance(15))) return extended(rng_.chance(50) ? alt_f : alt_h);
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
        while (b == kEsc || b == 0x03);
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
        if (roll < 15) return extended(uint8_t(testbed::scan::f1 + rng_.below(20)));
        if (roll < 22) return keys(std::string(1, char(ordinary_byte())));
        if (roll < 30 || field_text_.size() >= room) return keys(rng_.chance(70) ? "\r" : "\x1B");
        return keys(std::string(1, wanted[field_text_.size() % wanted.size()]));
    }

    // Usually a word of the document in either case, so the search finds
    // something; sometimes a piece of a line as far as the field takes it
    // (a marker byte of 20h-7Fh included).
    std::string find_text() {
        if (find_text_.empty()) {
            if (rng_.chance(70)) {
                find_text_ = kWords[rng_.below(std::size(kWords))];
                if (rng_.chance(40))
                    for (char& c : find_text_) c = char(std::toupper(uint8_t(c)));
            } else {
                const std::string& line = fx_.records[rng_.below(unsigned(fx_.records.size()))];
                const auto typed = [](char c) { return uint8_t(c) >= 0x20 && uint8_t(c) < 0x80; };
                std::size_t i = rng_.below(unsigned(line.size()));
                while (i < line.size() && !typed(line[i])) ++i;
                for (; i < line.size() && typed(line[i]) && find_text_.size() < 12; ++i) find_text_ += line[i];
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
                    return extended(testbed::scan::alt_right_bracket);
                default:
                    return keys(std::string(1, char(kEsc)));
            }
        }
        return rng_.chance(30) ? mouse_input() : page_input();
    }

    // Every way to answer a question: the four yeses, no, and keys and mouse
    // actions that then act as keys (not ESC on the clone question: it quits).
    Input answer(bool print) {
        static const uint8_t yes_scans[] = {testbed::scan::shift_f6, testbed::scan::alt_2};
        const unsigned roll = rng_.below(100);
        if (roll < 35) return keys(rng_.chance(50) ? "y" : "Y");
        if (roll < 45) return extended(yes_scans[rng_.below(2)]);
        if (print && roll < 52) return rng_.chance(50) ? keys("\x1B") : Input{Input::Kind::press_right};
        if (roll < 65) return mouse_input();
        return page_input();
    }

    // ---- what the keys promise: where the viewer waits, which page shows

    // A key as the viewer reads it: an ordinary key (`ext` false) is its
    // character, an extended key or a mouse action its scan code.
    struct Code {
        uint8_t ch;
        bool ext;
    };

    std::vector<Code> codes_of(const Input& in) {
        using namespace testbed::scan;
        std::vector<Code> codes;
        if (!mouse_ && in.kind != Input::Kind::keys) return codes;  // no driver: no mouse at all
        switch (in.kind) {
            case Input::Kind::keys:
                for (std::size_t i = 0; i < in.keys.size(); ++i) {
                    if (in.keys[i] == '\0')
                        codes.push_back({uint8_t(in.keys[++i]), true});
                    else
                        codes.push_back({uint8_t(in.keys[i]), false});
                }
                break;
            case Input::Kind::press_left:  // a press is a line up, a click a page down
                if (!left_down_) codes.push_back({up, true});
                left_down_ = true;
                break;
            case Input::Kind::click_left:
                if (!left_down_) codes.push_back({pgdn, true});
                left_down_ = false;
                break;
            case Input::Kind::release_left:
                left_down_ = false;
                break;
            case Input::Kind::press_right:  // quits as ESC does
                codes.push_back({kEsc, true});
                break;
            case Input::Kind::motion:  // more than 10 mickeys down or up is a line
                if (in.dy > 10) codes.push_back({down, true});
                if (in.dy < -10) codes.push_back({up, true});
                break;
        }
        return codes;
    }

    static bool is_yes(Code c) { return c.ch == 'Y' || c.ch == 'y'; }  // shift_f6 and alt_2 as well

    // What one key does where the viewer waits; false when it ends the
    // program.
    bool follow(Code c) {
        switch (wait_) {
            case Wait::page:
                return pause_ ? key_step(c) : command(c);
            case Wait::page_field:
            case Wait::find_field: {
                const bool find = wait_ == Wait::find_field;
                if (c.ext) return true;  // an extended key is read and dropped
                if (c.ch == '\r' || c.ch == kEsc) return end_field(c.ch == kEsc);
                if (c.ch == 0x08) {
                    if (!field_text_.empty()) field_text_.pop_back();
                } else if (find ? (c.ch >= 0x20 && c.ch < 0x80) : (c.ch >= '0' && c.ch <= '9')) {
                    field_text_ += char(c.ch);
                    if (field_text_.size() == (find ? 12u : 3u)) return end_field(false);
                }
                return true;
            }
            case Wait::help:
                if (c.ch != kEsc) return true;
                wait_ = Wait::page;
                covered_ = true;
                return key_step({0, true});  // closed, it draws the page again
            case Wait::clone_question:
                // A no is then a key of the page, but one that finds the page
                // covered: a plain key only draws it again.
                wait_ = Wait::page;
                covered_ = true;
                if (!is_yes(c)) return key_step(c);
                if (plan_.create_fails) return wait_ = Wait::create_error, ++stats_.create_errors, true;
                ++stats_.clones;
                clone_ = std::string();
                outputs_due_ = true;
                if (!write_document(5, *clone_)) return false;
                return key_step({0, true});
            case Wait::print_question:
                // Any answer but yes, ESC included, only draws the page again.
                wait_ = Wait::page;
                covered_ = true;
                if (!is_yes(c)) return key_step({uint8_t(c.ch | 0x20), c.ext});
                ++stats_.prints;
                outputs_due_ = true;
                if (!write_document(4, printed_)) return false;
                return key_step({0, true});
            case Wait::create_error:
                wait_ = Wait::page;
                return key_step({0, true});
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
    // question, the find keys for the find text; F2, F3 and the repeat
    // search. Every other key is a key of the page, a-z as A-Z.
    bool command(Code c) {
        using namespace testbed::scan;
        const uint8_t ch = !c.ext && c.ch >= 'a' && c.ch <= 'z' ? uint8_t(c.ch & 0xDF) : c.ch;
        if (c.ext && ch == f1) return wait_ = Wait::help, ++stats_.help_windows, true;
        if (c.ext && ch == alt_f) return wait_ = Wait::clone_question, true;
        if (c.ext && ch == alt_h) return wait_ = Wait::print_question, true;
        if (c.ext ? ch == f7 : ch == 'F') return enter_field(Wait::find_field), true;
        if (c.ext && (ch == f2 || ch == f3)) {
            // F2 finds the next chapter heading by its NUL, F3 the byte FFh
            // that no line holds; both look from two lines behind the hit
            // shown (from the top line's when none is), and one that finds
            // nothing draws the page from the line before those.
            search_.text = std::string(1, char(ch == f2 ? 0x00 : 0xFF));
            search_.one_up = true;
            const int from = (search_.hit ? search_.hit->line : top_) + 1;
            return set_up_search(from < lines() ? from : 0);
        }
        if (c.ext ? ch == f8 : ch == 'R') return find_next(top_);
        return key_step({ch, c.ext});
    }

    int lines() const { return int(fx_.records.size()); }

    // ---- the search

    // A search looks at the lines after `from` to the end, then, when `from`
    // is not line 0, wraps once to look at lines 1 to the one before `from`.
    bool set_up_search(int from) {
        search_.after = search_.started = from;
        search_.before = lines();
        if (from != 0) search_.may_wrap = true;
        return find_next(from);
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

    // The lines after `after` up to the one before `before` (the first of
    // them always, but never one past the document), then the one wrap to
    // line 1 when it is still due. A hit shows the page of 24 lines, counted
    // from line 0, that holds it; a miss rings the bell and draws the page
    // at `from` again (a line higher after an F2 or F3).
    bool find_next(int from) {
        for (;;) {
            int line = search_.after + 1;
            if (line < lines()) {
                do {
                    if (const std::size_t p = first_match(fx_.records[std::size_t(line)], search_.text);
                        p != std::string::npos) {
                        search_.after = line;
                        search_.hit = Hit{line, int(p)};
                        return draw_at(line - line % 24);
                    }
                } while (++line < search_.before);
            }
            if (!search_.may_wrap) break;
            search_.after = 0;
            search_.may_wrap = false;
            search_.before = search_.started;
        }
        ++bells_;
        forget_hit();
        if (search_.one_up) search_.one_up = false, --from;
        return draw_at(std::max(from, 0));  // above line 0 is line 0
    }

    // Every key but a search forgets the hit, and with it where the search
    // began: a later wrap then looks at line 1 alone.
    void forget_hit() {
        search_.hit.reset();
        search_.started = 0;
    }

    // A key of the page: the six navigation keys, the page jump, the keys
    // that leave the page alone, and pause mode's next page and end. The
    // targets count from `onward_`, the line the next page down begins at,
    // except Up, which counts from the top line.
    bool key_step(Code c) {
        using namespace testbed::scan;
        const int n = lines();
        // A target past the end keeps the page; one above line 0 is line 0.
        const auto within = [&](int line) { return line >= n ? top_ : line < 0 ? 0 : line; };
        forget_hit();
        if (c.ch == kEsc) return quit_ = true, false;
        if (pause_) {
            if (onward_ >= n) return pause_end_ = true, false;
            return draw_at(onward_);
        }
        if (c.ext) {
            switch (c.ch) {
                case pgdn:
                    return draw_at(within(onward_));
                case pgup:
                    return draw_at(onward_ - 24 <= 0 ? 0 : within(onward_ - 48));
                case up:
                    return draw_at(within(top_ - 1));
                case down:
                    return draw_at(within(onward_ - 23));
                case home:
                    return draw_at(0);
                case end:
                    return draw_at(within(n - 24));
            }
        }
        // After a window or a question, the first other key only draws the
        // page again.
        if (covered_) {
            covered_ = false;
            return draw_at(top_);
        }
        if (c.ext) return onward_ = top_, true;  // the page stays, and so does the next page down
        if (c.ch >= '0' && int8_t(c.ch) < ':') return enter_field(Wait::page_field), true;  // 80h-FFh too
        // Any other character keeps the page and repaints the status line;
        // the next page down is then the page itself.
        paint_status_row(screen_, pause_, plan_.settings.status_attr);
        onward_ = std::max(0, onward_ - 24);
        return true;
    }

    bool end_field(bool cancelled) {
        const bool find = wait_ == Wait::find_field;
        wait_ = Wait::page;
        paint_status_row(screen_, pause_, plan_.settings.status_attr);
        if (find) {
            // ESC searches as Enter does. The text is folded; an empty one
            // stays, so a repeat then searches for nothing and misses.
            search_.text = field_text_;
            for (char& ch : search_.text)
                if (ch >= 'A' && ch <= 'Z') ch = char(ch | 0x20);
            if (!field_text_.empty()) return set_up_search(top_);
            return key_step({' ', false});  // as a blank would
        }
        if (cancelled) {
            onward_ = std::max(0, onward_ - 24);
            return true;
        }
        if (field_text_.empty()) return draw_at(top_);
        // Pages are counted in 8 bits: page 0 is page 256, page 257 page 1 again.
        const int line = int(uint8_t(std::stoul(field_text_) - 1)) * 24;
        return draw_at(line >= lines() ? top_ : line);
    }

    // The page at `line` is drawn; the next page down begins behind it.
    bool draw_at(int line) {
        top_ = line;
        onward_ = line + std::min(24, lines() - line);
        draw_due_ = true;
        return true;
    }

    void enter_field(Wait field) {
        ++(field == Wait::find_field ? stats_.find_fields : stats_.page_fields);
        wait_ = field;
        field_text_.clear();
        find_text_.clear();
    }

    // The screen after the page at top_ is drawn, in its form, and the hit's
    // highlight on it.
    void show_page() {
        const dayview::Settings& s = plan_.settings;
        if (form_.direct) {
            draw_direct_page(screen_, fx_.records, std::size_t(top_), form_);
        } else {
            // Redirected, the lines go to the file and the text area stays blank.
            static const std::vector<std::string> none;
            paint_status_row(screen_, pause_, s.status_attr);
            draw_stdout_page(screen_, plan_.redirected ? none : fx_.records, std::size_t(top_), form_);
        }
        if (search_.hit)
            highlight_hit(screen_,
                          fx_.records[std::size_t(search_.hit->line)],
                          std::size_t(search_.hit->line - top_),
                          std::size_t(search_.hit->offset),
                          search_.text.size(),
                          plan_.monochrome ? uint8_t(0xF0) : uint8_t(s.status_attr | 0x08),
                          form_.marks);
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
        // A draw clears the text area: the sentinel tells whether one came.
        const testbed::Cell under = m_.cell(23, 79);
        m_.set_cell(23, 79, sentinel);
        stdout_before_ = m_.stdout_bytes().size();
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
        if (const auto kept = dayview_test::no_run_faults(m_, fx_.ranges); !kept) return fail(kept.message());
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
        if (m_.bells() != bells_)
            return fail(std::to_string(m_.bells()) + " bells; the keys ask for " + std::to_string(bells_));
        return check_look(fail);
    }

    // Row 24 as the model has it: the status line, or what a page that ran
    // over the text area left there.
    std::string status_row_diff() const {
        for (int col = 0; col < 80; ++col) {
            const testbed::Cell want = screen_[std::size_t(24 * 80 + col)], got = m_.cell(24, col);
            if (!(got == want))
                return "status row column " + std::to_string(col) + " shows " + cell_text(got) + ", expected " +
                       cell_text(want);
        }
        return {};
    }

    // A write error's exit: the message behind the command's question, the
    // status row and the cursor's shape as at start, nothing blanked.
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
        const std::string diff = status_row_diff();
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
    // that is redirected; on the page, the whole screen is the page the keys
    // asked for, drawn or left as it was, with its highlight and status row.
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
        const std::string at = " at line " + std::to_string(top_);
        if (drawn_ != draw_due_)
            return fail(drawn_ ? "the page was drawn again; the keys leave the page" + at + " as it was"
                               : "no page was drawn; the keys ask for the page" + at);
        if (draw_due_) {
            ++stats_.pages_drawn;
            if (search_.hit) ++stats_.hits;
            show_page();
            // Redirected, this step's output ends with the page, behind at
            // most a field's last echo and a bell.
            const std::string page = stdout_page(fx_.records, std::size_t(top_));
            const std::string written = m_.stdout_bytes().substr(stdout_before_);
            if (plan_.redirected && (!written.ends_with(page) || written.size() > page.size() + 2 ||
                                     written.find('\n') < written.size() - page.size()))
                return fail("standard output does not end with the page" + at + " alone");
        } else {
            ++stats_.pages_kept;
        }
        if (std::string diff = compare_text_area(m_, screen_); !diff.empty())
            return fail((draw_due_ ? "the page" : "the page left") + at + ": " + diff);
        return {};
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
    PageForm form_;
    bool pause_ = false;

    Wait wait_ = Wait::page;
    std::string field_text_;  // what the open field holds
    std::string find_text_;   // what the soak means to type into the find field
    // The page shown begins at top_; the next page down at onward_; after a
    // window or a question covered the page, the next plain key only draws
    // it again; whether this step draws.
    int top_ = 0, onward_ = 0;
    bool covered_ = false, draw_due_ = true;
    struct Hit {
        int line = 0, offset = 0;  // the line and the byte in it where the find text starts
    };
    // The search as the keys set it going: what it looks for (folded), the
    // lines a repeat looks at (after `after`, before `before`), where it
    // began (a wrap ends before it), whether the wrap is still due, whether a
    // miss draws a line higher (after F2 or F3), and the hit shown.
    struct {
        std::string text;
        int after = 0, before = 0, started = 0;
        bool may_wrap = false, one_up = false;
        std::optional<Hit> hit;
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

    // What rows 0-24 show while the page is up; whether this step drew.
    Screen screen_;
    bool drawn_ = true;
    std::size_t stdout_before_ = 0;
    std::deque<std::string> log_;
    SoakStats stats_{1};
};

SoakRun::SoakRun(const Plan& plan) : SoakRun(plan, Impl::machine_for(plan)) {}
SoakRun::SoakRun(Plan plan, testbed::Config config)
    : impl_(std::make_unique<Impl>(std::move(plan), std::move(config))) {}
SoakRun::~SoakRun() = default;
std::string SoakRun::run(unsigned steps) { return impl_->run(steps); }
const SoakStats& SoakRun::stats() const { return impl_->stats(); }
const testbed::Machine& SoakRun::machine() const { return impl_->machine(); }

unsigned ci_steps(const Plan& plan) { return plan.lines > 1000 ? 25 : 80; }

std::string soak(uint64_t seed, unsigned steps, SoakStats* stats) {
    const Plan plan = plan_for(seed);
    SoakRun run(plan);
    const std::string why = run.run(steps);
    if (stats) stats->add(run.stats());
    if (why.empty()) return why;
    return "seed " + std::to_string(seed) + " (" + describe(plan) + "), " + std::to_string(steps) + " steps: " + why +
           "\nreplay: scripts/soak.sh --seed " + std::to_string(seed) + " --steps " + std::to_string(steps) + "\n";
}

}  // namespace dayview_soak
