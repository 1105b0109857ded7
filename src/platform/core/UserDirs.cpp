/*
 * Resolves per-user folders from the environment first, then from the home folder, passing an
 * empty path up when none is known.
 */
#include "platform/core/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::filesystem::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    const passwd* pw = ::getpwuid(::getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
    return {};
}

std::filesystem::path XdgDirectory(const char* variable, const std::filesystem::path& fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::filesystem::path home = HomeDirectory();
    // Joining to an empty home would leave a relative path, resolved against the working
    // directory.
    return home.empty() ? home : home / fallbackUnderHome;
}

}  // namespace platform
