#include "app/Runner.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "ad/AdScript.h"
#include "ad/AdSettings.h"
#include "app/CameraResolution.h"
#include "app/Screenshots.h"
#include "app/Script.h"
#include "app/TemplateReaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/UserDirs.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/host/Host.h"
#include "platform/media/Renderer.h"
#include "platform/resources/DataFolderLock.h"
#include "platform/resources/PrefStore.h"
#include "platform/resources/ResourceStore.h"
#include "platform/services/Ads.h"
#include "platform/services/Gallery.h"
#include "platform/services/Share.h"
#include "platform/ui/Text.h"

namespace fs = std::filesystem;

namespace Framework {

namespace Log = platform::Log;

std::string ResolveDataDir(const std::string& requested) {
    fs::path dir = requested.empty() ? platform::PrefStore::DefaultDirectory() : fs::path(requested);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

std::string ResolveWindowFile(const std::string& requestedDataDir, const std::string& dataDir) {
    const fs::path old = fs::path(dataDir) / "window.ini";
    // A data folder named on the command line keeps its window with it.
    if (!requestedDataDir.empty()) return old.string();
    const fs::path config = platform::XdgDirectory("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return old.string();
    const fs::path dir = config / "vosket";
    const fs::path file = dir / "window.ini";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (fs::exists(file, ec) || !fs::exists(old, ec)) return file.string();
    // Kept in the data folder by earlier versions: moved over once.
    fs::rename(old, file, ec);
    if (ec) {
        ec.clear();
        if (fs::copy_file(old, file, ec)) fs::remove(old, ec);
    }
    if (!fs::exists(file, ec)) {
        Log::Warning("The window placement could not be moved to " + file.string() + " : kept in " + old.string());
        return old.string();
    }
    Log::Info("The window placement moved to " + file.string());
    return file.string();
}

namespace {
// Held from start to exit: the process's own, released when it ends.
platform::DataFolderLock& DataFolderLockOfThisRun() {
    static platform::DataFolderLock lock;
    return lock;
}

// Headless photo picks and share outcomes: "pick FILE", "pick cancel",
// "share ok", "share fail".
void RegisterPhotoScriptCommands() {
    ScriptRunner::RegisterCommand("pick", [](const ScriptLine& l) -> std::string {
        // The rest of the line is the path: a picture's name may hold spaces.
        if (l.rest.empty()) return "pick takes FILE, cancel or drop";
        if (l.rest == "drop") platform::Gallery::ScriptPickByDrop();
        else platform::Gallery::ScriptPick(l.rest == "cancel" ? std::string() : l.rest);
        return {};
    });
    // A picture file dropped on the window.
    ScriptRunner::RegisterCommand("drop", [](const ScriptLine& l) -> std::string {
        if (l.rest.empty()) return "drop takes FILE";
        platform::Gallery::OnFileDropped(l.rest);
        return {};
    });
    ScriptRunner::RegisterCommand("share", [](const ScriptLine& l) -> std::string {
        if (l.args.size() != 1 || (l.args[0] != "ok" && l.args[0] != "fail")) return "share takes ok or fail";
        platform::Share::ScriptNext(l.args[0] == "ok" ? platform::ShareResult::Shared
                                                      : platform::ShareResult::NotShared);
        return {};
    });
}
}  // namespace

int RunGame(const Options& options, const char* argv0) {
    const std::string dataDir = ResolveDataDir(options.dataDir);
    // One game per save: a second copy on this folder touches nothing in it,
    // not even the log, and goes.
    platform::DataFolderLock& lock = DataFolderLockOfThisRun();
    if (platform::Host::LocksDataFolder() &&
        lock.Acquire(dataDir) == platform::DataFolderLock::State::HeldElsewhere) {
        std::cerr << "vosket: the game is already open on the data folder " << dataDir
                  << "; this copy quits without changing anything\n";
        if (!options.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vosket",
                                     "Vosket is already open. Go back to the open game: this copy closes and "
                                     "your progress is kept there.",
                                     nullptr);
        return 1;
    }
    if (!options.logFile.empty()) {
        if (!Log::SetFile(options.logFile)) {
            std::cerr << "vosket: cannot write the log file " << options.logFile << "\n";
            return 2;
        }
    } else {
        // The data folder is the player's: whatever is planted at the log's
        // name is neither followed nor waited on.
        const std::string logPath = (fs::path(dataDir) / "vosket.log").string();
        if (const std::string why = Log::SetPlainFile(logPath); !why.empty())
            Log::Warning("The log file " + logPath + " cannot be used (" + why + ") : logging to standard error only");
    }

    if (lock.state() == platform::DataFolderLock::State::Unavailable)
        Log::Warning("The data folder " + dataDir + " cannot be locked (" + lock.why() +
                     ") : another copy of the game on it would not be noticed");

    fs::path resources = options.resourcesDir;
    if (resources.empty()) {
        auto found = platform::ResourceStore::Locate(argv0 ? fs::path(argv0) : fs::path());
        if (found) resources = *found;
    }
    std::error_code ec;
    if (resources.empty() || !fs::is_directory(resources, ec)) {
        Log::Error("Resources folder not found" + (resources.empty() ? std::string() : " : " + resources.string()));
        return 1;
    }
    // A folder named on the command line that lacks the tables is not the
    // game's resources: without this the game would start on a blank screen.
    if (!options.resourcesDir.empty() && !fs::is_directory(resources / "Table", ec)) {
        std::cerr << "vosket: --resources " << resources.string()
                  << " is not the game's resources folder (it has no Table folder)\n";
        return 2;
    }
    platform::ResourceStore::Main().SetRoot(resources);

    // Progress lives in the data directory; the frame loop writes it at most
    // once a second, and always at pause and at teardown.
    platform::PrefStore& prefs = platform::PrefStore::Main();
    prefs.SetDirectory(dataDir);

    unsigned long long seed = options.seed ? *options.seed : (options.headless ? 1ull : std::random_device{}());
    platform::Random::Main().Seed(seed);

    // Ad unit ids: test units, then the data directory's ads.ini, then the command line.
    AdSettings::SetCurrent(
        AdSettings::Resolve(dataDir, options.adBannerId, options.adRewardedId, options.adInterstitialId));

    platform::Engine& engine = platform::Engine::Get();
    platform::ScreenSettings& screen = engine.screen();
    platform::HeadlessBackend* headless = nullptr;
    if (options.headless) {
        screen.width = options.width ? options.width : 1080;
        screen.height = options.height ? options.height : 1920;
        auto backend = std::make_unique<platform::HeadlessBackend>(options.dt);
        headless = backend.get();
        engine.SetBackend(std::move(backend));
    } else {
        screen.width = options.width ? options.width : 540;
        screen.height = options.height ? options.height : 960;
        platform::Host::WindowSetup window;
        window.renderer = options.renderer;
        window.icon = "Textures/Icon/app_icon";
        window.placement = [&options, &dataDir] { return ResolveWindowFile(options.dataDir, dataDir); };
        window.keepSize = options.width == 0;
        engine.SetBackend(platform::Host::MakeWindowBackend(window));
    }
    if (!engine.Init()) {
        Log::Error("The game could not open its window");
        return 1;
    }
    // After the back end, whose own handlers these replace: every way of
    // ending goes through the teardown that saves.
    platform::Host::QuitOnSignals();
    // Without a face that opens the game would play on without a word on
    // screen: a damaged face is passed over, none at all ends the run here.
    if (!platform::FontLibrary::Main().CanSetText()) {
        engine.Fail(
            "Vosket cannot start: none of the fonts it writes with can be opened (they are missing or damaged). "
            "Reinstalling the game and its Noto fonts should repair it.");
        engine.ClearHooks();
        std::cerr << "vosket: " << engine.Failure() << "\n";
        Log::SetFile("");
        return 1;
    }

    ScriptRunner& script = ScriptRunner::Main();
    script.Reset();
    RegisterAdScriptCommands();
    RegisterPhotoScriptCommands();
    if (!options.script.empty() || !options.dumpTimes.empty()) {
        std::string error;
        if (!options.script.empty() && !script.LoadFile(options.script, error)) {
            std::cerr << "vosket: " << error << "\n";
            return 2;
        }
        if (options.script.empty()) script.Load("", error);
        for (double t : options.dumpTimes) script.AddDumpTime(t);
        script.Attach();
    }
    if (platform::Host::ScriptedFromOutside()) {
        // A line that fails is reported there and the game plays on.
        script.SetQuitOnFailure(false);
        if (options.script.empty() && options.dumpTimes.empty()) {
            std::string none;
            script.Load("", none);
            script.Attach();
        }
    }
    // Ad overlays take the input that scripted lines may have just queued.
    platform::Ads::AttachToEngine(engine);
    platform::Gallery::Reset();
    platform::Gallery::SetPicturesDir(options.picturesDir);
    platform::Gallery::AttachToEngine(engine);

    Screenshots& shots = Screenshots::Main();
    shots.Clear();
    for (const Screenshot& s : options.screenshots) shots.Add(s.time, s.file);
    // Scripted lines run at frame start; pictures they ask for are taken in
    // the same frame, so this hook goes after the script's.
    engine.AddFrameStartHook([&shots, headless] {
        if (headless && shots.Due()) headless->RequestRender();
    });
    engine.AddRenderHook([&shots, &engine] {
        SDL_Renderer* target = engine.backend()->Renderer();
        platform::Renderer::Main().DrawFrame(target);
        if (shots.Due()) shots.SaveDue(target);
    });

    engine.AddFrameEndHook([&prefs] { prefs.Tick(platform::Time::realtimeSinceStartup()); });
    engine.AddPauseHook([&prefs](bool paused) {
        if (paused) prefs.Flush();
    });
    engine.AddShutdownHook([&prefs] { prefs.Flush(); });

    RegisterTemplateReaders();
    engine.RegisterScene(0, BuildStartScene);
    engine.LoadScene(0);
    platform::Host::Run(engine, options.seconds, options.frames, [&engine] {
        engine.ClearHooks();
        Log::SetFile("");
    });
    if (!engine.Failure().empty()) {
        std::cerr << "vosket: " << engine.Failure() << "\n";
        return 1;
    }
    return script.ExitCode();
}

}  // namespace Framework
