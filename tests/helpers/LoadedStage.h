#pragma once
// The stage as a player has it after a while, built in-process on the
// headless back end: the real start scene runs through the engine past the
// logo, with a saved game that has all eight equipment slots filled, the
// fire at its top grade and rain falling; the firewood panel is opened.
// Shared by the benchmarks and the tests of what a frame draws.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/CameraResolution.h"
#include "app/TemplateReaders.h"
#include "game/GameMgr.h"
#include "helpers/Frames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Renderer.h"
#include "platform/resources/PrefStore.h"
#include "platform/resources/ResourceStore.h"
#include "prefs/PrefTestSupport.h"
#include "stage/UIStage.h"
#include "ui/UIMgr.h"

#if defined(VOSKET_BENCH_RESOURCES)
#define VOSKET_LOADED_STAGE_RESOURCES VOSKET_BENCH_RESOURCES
#else
#define VOSKET_LOADED_STAGE_RESOURCES VOSKET_TEST_RESOURCES
#endif

namespace testing_support {

class LoadedStage {
public:
    static constexpr int kMaxIntroFrames = 60 * 60;

    LoadedStage(int width = 1080, int height = 1920) : LoadedStage(width, height, nullptr) {}
    // On another back end (the desktop window); none: headless.
    LoadedStage(int width, int height, std::unique_ptr<platform::Backend> window) {
        platform::Log::SetEcho(false);
        platform::ResourceStore::Main().SetRoot(VOSKET_LOADED_STAGE_RESOURCES);
        platform::PrefStore& prefs = platform::PrefStore::Main();
        prefs.SetDirectory(data_.Path());
        prefs.DeleteAll();
        SeedSavedGame(prefs);
        platform::Random::Main().Seed(1);
        platform::Engine& e = platform::Engine::Get();
        e.ClearHooks();
        e.screen().width = width;
        e.screen().height = height;
        if (window) {
            window_ = window.get();
            e.SetBackend(std::move(window));
        } else {
            auto backend = std::make_unique<platform::HeadlessBackend>();
            backend_ = backend.get();
            window_ = backend_;
            e.SetBackend(std::move(backend));
        }
        initialised_ = e.Init();
        Framework::RegisterTemplateReaders();
        e.AddRenderHook([this] {
            const auto t0 = std::chrono::steady_clock::now();
            platform::Renderer::Main().DrawFrame(window_->Renderer());
            lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        });
        e.RegisterScene(0, Framework::BuildStartScene);
    }
    ~LoadedStage() {
        platform::Engine::Get().Shutdown();
        platform::Engine::Get().ClearHooks();
        platform::PrefStore::Main().SetDirectory(data_.Path() / "unused");
    }

    // A first visit with eight items saved (rows 21..28 stand in slots 1..8).
    static void SeedSavedGame(platform::PrefStore& prefs) {
        prefs.SetInt("PlayTutorial", 1);
        prefs.SetInt("HappyPoint", 5000);
        std::string items;
        for (int row = 21; row <= 28; ++row) items += (items.empty() ? "" : ",") + std::to_string(row) + "-86000";
        prefs.SetString("Item", items);
    }

    // Loads the start scene and steps frames until the stage has run one
    // update; the frames it took.
    int EnterStage() {
        platform::Engine& e = platform::Engine::Get();
        e.LoadScene(0);
        int frames = 0;
        for (; frames < kMaxIntroFrames && !Stage(); ++frames) e.RunFrame();
        if (Stage()) {
            e.RunFrame();
            ++frames;
        }
        return frames;
    }

    // Rain, the firewood panel, and a second of frames so every effect runs.
    bool Load() {
        if (EnterStage() >= kMaxIntroFrames) return false;
        platform::Ref<Framework::UI::UIStage> stage = Stage();
        // Fed up to the top grade, with fuel for hours.
        Framework::GameMgr& game = Framework::GameMgr::Instance();
        stage->RelightFire();
        for (int i = 0; i < 8 && stage->CurrFireStep() < 5; ++i) {
            game.SetRemainFireTime(game.RemainFireTime() + 400.0f);
            stage->PutFirewood(i % 4);
        }
        game.SetRemainFireTime(20000.0f);
        for (int i = 0; i < 1000; ++i) platform::Random::Main().ForceNext(1);  // it keeps raining
        stage->CheckEnvironment();
        stage->OnBtnClickFirewood();
        Frames(120);
        return Ready();
    }
    // The fire lowered to grade index 0..5 of the loaded stage (0: burnt
    // out), then a second of frames; whether it is there.
    bool LowerTo(int grade) {
        static constexpr float kLimits[] = {0, 60, 180, 360, 600, 900};
        platform::Ref<Framework::UI::UIStage> stage = Stage();
        if (!stage || grade < 0 || grade > 5) return false;
        Framework::GameMgr::Instance().SetRemainFireTime(grade == 0 ? 0.5f : kLimits[grade] - 10.0f);
        for (int i = 0; i < 600 && Stage() && static_cast<int>(Stage()->CurrFireStep()) != grade; ++i) Frames(1);
        Frames(60);
        return Ready(grade);
    }
    bool Ready(int grade = 5) const {
        platform::Ref<Framework::UI::UIStage> stage = Stage();
        return stage && stage->PlacedItems().size() == 8 && static_cast<int>(stage->CurrFireStep()) == grade &&
               stage->CurrWeather() == Framework::DEFINE::WEATHER_RAIN && stage->FirewoodPanelOpen();
    }
    std::string Describe() const {
        platform::Ref<Framework::UI::UIStage> stage = Stage();
        if (!stage) return "no stage";
        return "items " + std::to_string(stage->PlacedItems().size()) + ", grade index " +
               std::to_string(stage->CurrFireStep()) + ", rain " +
               std::to_string(stage->CurrWeather() == Framework::DEFINE::WEATHER_RAIN) + ", firewood panel " +
               std::to_string(stage->FirewoodPanelOpen());
    }

    static platform::Ref<Framework::UI::UIStage> Stage() {
        return Framework::UI::UIMgr::Exists() ? Framework::UI::UIMgr::Instance().CurrentUI<Framework::UI::UIStage>()
                                              : platform::Ref<Framework::UI::UIStage>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Get().RunFrame();
    }
    platform::HeadlessBackend& backend() { return *backend_; }
    // What the frame is drawn into (the window's renderer, or headless).
    SDL_Renderer* Renderer() { return window_->Renderer(); }
    // Whether the back end opened (a window needs a display).
    bool Initialised() const { return initialised_; }
    // How long the last frame's drawing took, in seconds.
    double LastDrawSeconds() const { return lastDrawSeconds_; }

private:
    testing_support::FreshWorld fresh_;
    prefs_test::ScratchDir data_;
    platform::HeadlessBackend* backend_ = nullptr;
    platform::Backend* window_ = nullptr;
    bool initialised_ = false;
    double lastDrawSeconds_ = 0;
};

}  // namespace testing_support
