#pragma once
// The user's folders on the desktop, as the XDG base directory rules give
// them: a variable that holds a relative path is ignored, and with no HOME
// the home folder comes from the user database.
#include <filesystem>

namespace platform {

// $HOME when set, else the user's home folder in the user database; empty
// when neither knows one.
std::filesystem::path HomeDirectory();

// The absolute path in the environment variable, else home / fallback
// (empty when there is no home folder either).
std::filesystem::path XdgDirectory(const char* variable, const std::filesystem::path& fallbackUnderHome);

}  // namespace platform
