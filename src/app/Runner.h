#pragma once
// Sets up the engine from the command line and runs the game.
#include "app/Options.h"

namespace Framework {

// The data directory: --data-dir, else the preference store's default
// (an absolute $XDG_DATA_HOME/vosket, else ~/.local/share/vosket with the
// home folder from HOME or the user database). Created when missing.
std::string ResolveDataDir(const std::string& requested);

// Where the desktop window's size and place are kept: a setting, so in the
// config folder (an absolute $XDG_CONFIG_HOME/vosket, else ~/.config/vosket),
// where a window.ini of the data folder is moved the first time; with a
// data folder named on the command line, in that folder.
std::string ResolveWindowFile(const std::string& requestedDataDir, const std::string& dataDir);

// Runs the game as the options ask; the process exit code.
int RunGame(const Options& options, const char* argv0);

}  // namespace Framework
