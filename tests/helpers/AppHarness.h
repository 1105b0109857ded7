#pragma once
// Runs the real start scene in-process on the headless back end, with the
// shipped resources and a private data directory.
#include <filesystem>
#include <memory>

#include "app/CameraResolution.h"
#include "helpers/Frames.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/resources/Assets.h"
#include "platform/resources/PrefStore.h"
#include "platform/resources/ResourceStore.h"
#include "prefs/PrefTestSupport.h"

namespace testing_support {

class AppHarness {
public:
    explicit AppHarness(const std::filesystem::path& resources = VOSKET_TEST_RESOURCES)
        : ownResources_(resources != VOSKET_TEST_RESOURCES) {
        // Templates and textures cached from other resources would stand in
        // for this folder's own, and this folder's for theirs afterwards.
        if (ownResources_) platform::Assets::Main().Clear();
        platform::ResourceStore::Main().SetRoot(resources);
        platform::PrefStore::Main().SetDirectory(data_.Path());
        platform::PrefStore::Main().DeleteAll();
        platform::Engine& e = platform::Engine::Get();
        e.ClearHooks();
        e.screen().width = 1080;
        e.screen().height = 1920;
        e.SetBackend(std::make_unique<platform::HeadlessBackend>());
        e.Init();
        e.RegisterScene(0, Framework::BuildStartScene);
    }
    ~AppHarness() {
        platform::Engine::Get().Shutdown();
        platform::Engine::Get().ClearHooks();
        platform::PrefStore::Main().Flush();
        platform::PrefStore::Main().SetDirectory(data_.Path() / "unused");
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
        if (ownResources_) platform::Assets::Main().Clear();
    }
    // Loads the start scene: start-up runs inside.
    void Start() {
        platform::Engine::Get().LoadScene(0);
        platform::Engine::Get().RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Get().RunFrame();
    }
    const std::filesystem::path& dataDir() const { return data_.Path(); }
    platform::World& world() { return fresh_.world(); }

private:
    bool ownResources_;
    FreshWorld fresh_;
    prefs_test::ScratchDir data_;
};

}  // namespace testing_support
