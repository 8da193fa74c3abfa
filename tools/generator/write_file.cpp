#include "dayview/write_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "dayview/hex.hpp"

std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // A random suffix and exclusive creation keep two runs from sharing a
    // temporary file. The messages name the file the user asked for: the
    // temporary one is ours and never stays behind.
    const std::string temp = path + "." + dayview::hex(std::random_device{}(), 8) + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wbx");
    if (!out) return "cannot create " + path + ": " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int write_errno = errno;
    const bool closed = std::fclose(out) == 0;
    const int close_errno = errno;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(temp, ignored);
        return "cannot write " + path + ": " + std::strerror(written ? close_errno : write_errno);
    }
    std::error_code renamed;
    std::filesystem::rename(temp, path, renamed);
    if (renamed) {
        std::filesystem::remove(temp, ignored);
        return "cannot write " + path + ": " + renamed.message();
    }
    return {};
}
