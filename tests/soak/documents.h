// Fixture documents for the soak, the fault matrix, the fuzz target and the
// benchmark: reading-like text (a date line, chapter headings with their NUL,
// numbered verses and their continuations, TABs at the start of a line and
// now and then inside it) that any line count from 1 to 6144 can take, and
// that always fits the image. No marker byte and nothing above 7Fh, and no
// line wider than 79 columns, so that the direct page, the standard-output
// page and the console all show a line the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dayview_soak {

inline constexpr const char* kWords[] = {"and",     "the",   "of",     "God",     "said",    "Let",       "there",
                                         "be",      "light", "waters", "earth",   "heaven",  "day",       "night",
                                         "divided", "LORD",  "made",   "seed",    "fruit",   "tree",      "after",
                                         "his",     "kind",  "was",    "good",    "in",      "beginning", "moved",
                                         "face",    "deep",  "called", "evening", "morning", "firmament", "Amen."};

// A small generator of its own (SplitMix64), so a fixture and a soak run
// are the same on every machine and in every standard library. The seed is
// mixed first: the counter of neighbouring seeds would otherwise run the
// same stream one step apart.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(mix(seed ^ 0x632BE59BD9B4E5ull)) {}
    static uint64_t mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t next() { return mix(state += 0x9E3779B97F4A7C15ull); }
    unsigned below(unsigned n) { return unsigned(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
};

// Words up to `room` bytes; sometimes a TAB between two of them.
inline std::string words(Rng& rng, std::size_t room, bool tabs) {
    std::string text;
    while (true) {
        std::string word = kWords[rng.below(std::size(kWords))];
        if (tabs && !text.empty() && rng.chance(8)) word = "\t" + word;
        const std::size_t cost = word.size() + (word[0] == '\t' ? 7 : 0) + (text.empty() ? 0 : 1);
        if (cost > room) break;
        room -= cost;
        if (!text.empty()) text += ' ';
        text += word;
        if (rng.chance(15)) break;
    }
    return text.empty() ? "Amen." : text;
}

// `lines` records (1..6144). Long documents get short lines, so that 6144 of
// them still leave the stack its room.
inline std::vector<std::string> reading_document(unsigned lines) {
    Rng rng(lines);
    const std::size_t widest = lines > 2000 ? 6 : 60;  // text bytes after the indent
    std::vector<std::string> records;
    records.push_back("\t\t\t\t   February 1");
    unsigned chapter = 0, verse = 0;
    while (records.size() < lines) {
        const std::size_t left = lines - records.size();
        if (verse == 0 || (left > 3 && rng.chance(3))) {
            // A heading with its blank line before and after it.
            char heading[32];
            std::snprintf(heading, sizeof heading, "Genesis %3u", ++chapter % 1000);
            for (const std::string& r : {std::string(" "), std::string("\t \0", 3) + heading, std::string(" ")})
                if (records.size() < lines) records.push_back(r);
            verse = 1;
            continue;
        }
        if (verse > 1 && rng.chance(30)) {
            records.push_back("\t  " + words(rng, widest, widest > 10));
            continue;
        }
        const std::string number = std::to_string(verse++ % 1000);
        const std::string head = widest > 10 ? "\t   " + number + ". " : "\t" + number + " ";
        records.push_back(head + words(rng, widest, widest > 10));
    }
    return records;
}

// What clone and print write: each line with TABs as eight blanks, then CR LF.
inline std::string written_document(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& record : records) {
        for (const char ch : record) out += ch == '\t' ? std::string(8, ' ') : std::string(1, ch);
        out += "\r\n";
    }
    return out;
}

}  // namespace dayview_soak
