// Writing a file so that a failed run leaves no half-written one behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes the bytes to a temporary file beside `path` and renames it into
// place. On failure removes the temporary file and gives the reason; an
// empty string means success.
std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);
