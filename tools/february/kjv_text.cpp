/*
 * Fetches the verses of a day's chapters by running the bible command once for each chapter and
 * splitting what it prints. The output is checked line by line against the references it should
 * carry, and a mismatch throws std::runtime_error, so a caller never gets a chapter with a verse
 * left out of the middle.
 */
#include "kjv_text.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dayview {
namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Runs `bible -f REFERENCE` without a shell, so nothing in the reference can
// be read as a command, and gives its standard output.
std::string run_bible(const std::string& reference) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) fail(std::string("cannot make a pipe: ") + std::strerror(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty standard input, so it cannot take input meant for this program.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in this order: the write end must become standard output before its original
    // descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);

    // -f: one verse a line, each behind its reference, no line breaks.
    std::string program = "bible";
    std::string plain = "-f";
    std::string argument = reference;
    char* argv[] = {program.data(), plain.data(), argument.data(), nullptr};
    pid_t pid;
    const int spawned = posix_spawnp(&pid, "bible", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read loop would never see the end of
    // the output.
    close(pipe_ends[1]);
    if (spawned != 0) {
        close(pipe_ends[0]);
        // posix_spawnp returns its error number and need not set errno.
        fail(std::string("cannot run bible (Debian package bible-kjv): ") + std::strerror(spawned));
    }

    std::string output;
    char buffer[4096];
    int read_error = 0;
    for (;;) {
        // The pipe is drained before the wait: a child blocked on a full pipe would never exit.
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            read_error = got < 0 ? errno : 0;
            break;
        }
    }
    // The read error is kept and reported only after the wait, so the child is reaped in that case
    // too.
    close(pipe_ends[0]);

    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) fail(std::string("cannot wait for bible: ") + std::strerror(errno));
    if (read_error != 0) fail(std::string("cannot read from bible: ") + std::strerror(read_error));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("bible " + reference + " failed");
    return output;
}

}  // namespace

std::vector<std::string> chapter_verses(const ChapterRef& ref) {
    // Chapter 11 of "Lev" is asked for as "Lev11:1-999", the upper end lying beyond any chapter's
    // last verse.
    const std::string chapter = std::string(ref.book->bible_name) + std::to_string(ref.chapter);
    const std::string output = run_bible(chapter + ":1-999");

    std::vector<std::string> verses;
    std::string_view rest = output;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);

        // Verses come in order, each behind its own reference: "Lev11:1 And ...".
        const std::string reference = chapter + ":" + std::to_string(verses.size() + 1) + " ";
        if (!line.starts_with(reference))
            fail("bible " + chapter + ": expected verse " + reference + "but got: " + std::string(line));
        // What is left must be printable ASCII, 20h to 7Eh, so a TAB or CR is refused as well.
        const std::string_view text = line.substr(reference.size());
        for (const unsigned char c : text)
            if (c < 0x20 || c > 0x7E)
                fail("bible " + reference + ": byte outside printable ASCII: " + std::to_string(c));
        verses.emplace_back(text);
    }
    if (verses.empty()) fail("bible " + chapter + ": no verses");
    return verses;
}

// Chapters keep the order chapters_of_day gives, and one failing chapter fails the whole day.
std::vector<ChapterText> day_text(int day_of_year) {
    std::vector<ChapterText> chapters;
    for (const ChapterRef& ref : chapters_of_day(day_of_year)) chapters.push_back({ref, chapter_verses(ref)});
    return chapters;
}

}  // namespace dayview
