// Runs a program in headless DOSBox, a DOS that nobody here wrote, so a test
// can hold the virtual PC's answers against it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dayview_test {

struct DosboxRun {
    std::string stdout_bytes;                  // empty unless standard output was redirected
    std::map<std::string, std::string> files;  // what the program created, by DOS name
    std::optional<int> return_code;            // from IF ERRORLEVEL; none if it never ended
    bool timed_out = false;
};

struct DosboxOptions {
    std::string tail;             // the text behind the program name, e.g. " /s"
    bool redirect_stdout = true;  // "> OUT.TXT"
    int timeout_seconds = 30;
};

bool dosbox_available();

// The keys are the bytes standard input delivers ("< KEYS.BIN"). Once they are
// used up DOSBox reports a character waiting for ever and reads give 00h, so
// they must end with what ends the program.
DosboxRun run_in_dosbox(std::span<const uint8_t> exe, std::string_view keys, const DosboxOptions& options = {});

}  // namespace dayview_test

#define SKIP_WITHOUT_DOSBOX()                                                               \
    do {                                                                                    \
        if (!::dayview_test::dosbox_available()) GTEST_SKIP() << "dosbox is not installed"; \
    } while (0)
