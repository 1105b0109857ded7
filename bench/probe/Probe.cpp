// Runs the real game, as the command line after "--" asks, under a probe:
//
//   vosket_probe [--every S] [--flat] [--play START:END:ROUND] [--rich] -- GAME OPTIONS
//
// --play writes a play script (tests/soak/SoakCounts.h) and passes it to
// the game; --rich saves a large happy point balance first so every
// purchase goes through; --every prints the pools' counts every S seconds
// of game clock; --flat fails (exit 1) when a count grows after warm-up.
// At the end it prints the start-up time (main() to the stage's first
// update), peak memory, and the preference store's writes and bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/resources/PrefStore.h"
#include "soak/SoakCounts.h"
#include "stage/UIStage.h"
#include "ui/UIMgr.h"

namespace {

struct ProbeArgs {
    double every = 0;
    bool flat = false, rich = false;
    double playFrom = 0, playTo = 0, round = 600;
    std::vector<std::string> game;
};

bool ParseProbe(int argc, char** argv, ProbeArgs& a) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg == "--every" && i + 1 < argc) {
            a.every = std::atof(argv[++i]);
        } else if (arg == "--flat") {
            a.flat = true;
        } else if (arg == "--rich") {
            a.rich = true;
        } else if (arg == "--play" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lf:%lf:%lf", &a.playFrom, &a.playTo, &a.round) != 3 || a.round <= 0) return false;
        } else {
            return false;
        }
    }
    for (++i; i < argc; ++i) a.game.push_back(argv[i]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    ProbeArgs a;
    if (!ParseProbe(argc, argv, a)) {
        std::cerr << "usage: vosket_probe [--every S] [--flat] [--play START:END:ROUND] [--rich] -- GAME OPTIONS\n";
        return 2;
    }
    Framework::ParseResult parsed = Framework::ParseOptions(a.game);
    if (!parsed.error.empty()) {
        std::cerr << "vosket_probe: " << parsed.error << "\n";
        return 2;
    }
    Framework::Options& options = parsed.options;
    const std::string dataDir = Framework::ResolveDataDir(options.dataDir);
    if (a.rich) {
        platform::PrefStore saved;
        saved.SetDirectory(dataDir);
        saved.SetInt("HappyPoint", 1000000);
        saved.Flush();
    }
    if (a.playTo > a.playFrom) {
        const std::string file = (std::filesystem::path(dataDir) / "probe-play.txt").string();
        std::ofstream(file) << soak::PlayScript(a.playFrom, a.playTo, a.round);
        options.script = file;
    }

    soak::RegisterSoftTap();
    double startupMs = -1;
    int stageFrames = 0;
    double nextSample = a.every;
    std::vector<soak::Counts> samples;
    platform::Engine::Get().AddFrameEndHook([&] {
        if (startupMs < 0 && Framework::UI::UIMgr::Exists() &&
            Framework::UI::UIMgr::Instance().CurrentUI<Framework::UI::UIStage>()) {
            // The frame after the stage appears is its first update.
            if (++stageFrames == 2)
                startupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        const double t = platform::Time::time();
        if (a.every > 0 && t >= nextSample) {
            nextSample += a.every;
            samples.push_back(soak::Counts::Take(t));
            std::cout << samples.back().Line() << std::endl;
        }
    });

    platform::PrefStore& prefs = platform::PrefStore::Main();
    const int code = Framework::RunGame(options, argv[0]);
    const double minutes = platform::Time::time() / 60.0;
    std::cout << "startup_ms=" << startupMs << " vm_hwm_kb=" << soak::StatusKb("VmHWM")
              << " pref_writes=" << prefs.WriteCount() << " pref_bytes=" << prefs.BytesWritten()
              << " game_minutes=" << minutes;
    if (minutes > 0)
        std::cout << " pref_writes_per_min=" << prefs.WriteCount() / minutes
                  << " pref_bytes_per_min=" << prefs.BytesWritten() / minutes;
    std::cout << " exit=" << code << std::endl;
    if (code != 0) return code;
    if (a.flat) {
        const std::string grew = soak::Growth(samples);
        if (!grew.empty()) {
            std::cout << "GROWTH: " << grew << std::endl;
            return 1;
        }
        std::cout << "flat: " << samples.size() << " samples" << std::endl;
    }
    return 0;
}
