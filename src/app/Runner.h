#pragma once
// Sets up the engine from the command line and runs the game.
#include "app/Options.h"

namespace Framework {

// The data directory: --data-dir, else the preference store's default
// (an absolute $XDG_DATA_HOME/vosket, else ~/.local/share/vosket with the
// home folder from HOME or the user database). Created when missing.
std::string ResolveDataDir(const std::string& requested);

// Runs the game as the options ask; the process exit code.
int RunGame(const Options& options, const char* argv0);

}  // namespace Framework
