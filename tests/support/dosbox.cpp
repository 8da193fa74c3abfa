#include "dosbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace dayview_test {

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The batch runs the program and records its return code: "IF ERRORLEVEL n"
// holds for every n up to the code, and each makes a folder RCn. (A file per
// line would not do: DOSBox opens a redirection even when the IF fails.)
std::string batch_file(const DosboxOptions& options) {
    std::string batch = "@ECHO OFF\r\nPROG.EXE" + options.tail + " <KEYS.BIN";
    if (options.redirect_stdout) batch += " >OUT.TXT";
    batch += "\r\n";
    for (int code = 0; code < 256; ++code)
        batch += "IF ERRORLEVEL " + std::to_string(code) + " MD RC" + std::to_string(code) + "\r\n";
    return batch;
}

}  // namespace

bool dosbox_available() { return std::system("command -v dosbox >/dev/null 2>&1") == 0; }

DosboxRun run_in_dosbox(std::span<const uint8_t> exe, std::string_view keys, const DosboxOptions& options) {
    std::string pattern = (fs::temp_directory_path() / "dayview-dosbox-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for DOSBox");
    const fs::path dir = pattern;
    write_file(dir / "PROG.EXE", std::string_view(reinterpret_cast<const char*>(exe.data()), exe.size()));
    write_file(dir / "KEYS.BIN", keys);
    write_file(dir / "TEST.BAT", batch_file(options));

    // Without CALL the batch would never come back to the next -c, and DOSBox
    // would wait for ever; timeout bounds the run all the same.
    const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                                std::to_string(options.timeout_seconds) + " dosbox -noconsole -c 'mount c " +
                                dir.string() + "' -c 'c:' -c 'call TEST.BAT' -c exit >dosbox.log 2>&1";
    const int status = std::system(command.c_str());

    DosboxRun run;
    run.timed_out = WIFEXITED(status) && WEXITSTATUS(status) == 124;
    const std::set<std::string> ours = {"PROG.EXE", "KEYS.BIN", "TEST.BAT", "OUT.TXT", "dosbox.log"};
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !ours.count(name))
            run.files[name] = read_file(entry.path());
        else if (entry.is_directory() && name.rfind("RC", 0) == 0)
            run.return_code = std::max(run.return_code.value_or(0), std::atoi(name.c_str() + 2));
    }
    run.stdout_bytes = read_file(dir / "OUT.TXT");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
}

}  // namespace dayview_test
