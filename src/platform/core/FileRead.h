#pragma once
// Reading a whole file that came from outside the program (a save, a
// settings file, a script, a picture): only a regular file no larger than
// the caller's cap is read, so a folder, a device such as /dev/zero, a FIFO
// with no writer or a file of gigabytes is refused before a byte is read.
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct FileReadResult {
    std::string problem;   // empty when the file was read
    bool missing = false;  // there is no such file (problem is "missing")
    bool ok() const { return problem.empty(); }
};

// Reads the file at path into out (changed only on success). problem names
// what stood in the way: "missing", "not a regular file", "too large (N
// bytes)", "cannot open (why)", "cannot read (why)".
FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& out);

}  // namespace platform
