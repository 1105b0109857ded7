#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"

namespace Framework {

struct Screenshot {
    double time = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool help = false;
    double seconds = 0;       // headless: stop at this game time (0: none)
    long long frames = 0;     // headless: stop after this many frames (0: none)
    double dt = 1.0 / 60.0;   // headless fixed step
    std::string dataDir;
    std::string picturesDir;  // where albums of saved pictures go (empty: the desktop's)
    std::string resourcesDir;
    std::optional<unsigned long long> seed;
    std::string logFile;
    int width = 0, height = 0;  // 0: the back end's default
    std::vector<Screenshot> screenshots;
    std::string script;            // headless automation script
    std::vector<double> dumpTimes; // print the state at these game times
    // Ad unit ids; empty: the data directory's ads.ini, else the test units.
    std::string adBannerId, adRewardedId, adInterstitialId;
    // The window's renderer: the GPU, our software target, or whichever fits.
    platform::RendererChoice renderer = platform::RendererChoice::Auto;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace Framework
