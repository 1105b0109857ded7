/*
 * Gives each test its own root object, under which BootUI or Boot starts the managers when the
 * test asks for them. The resource store is shared by the whole run, so the constructor points it
 * at the fixtures and the destructor points it back. Teardown ends the scene manager before the UI
 * manager, the reverse of Boot, then runs one more frame.
 */
#pragma once
// A fresh world with the scene and UI managers under one root, reading the
// small templates of fixtures/ui_game (or another resource root).
#include <gtest/gtest.h>

#include <string>

#include "helpers/Frames.h"
#include "platform/core/Object.h"
#include "platform/resources/ResourceStore.h"
#include "scene/SceneMgr.h"
#include "ui/UIMgr.h"

namespace ui_game_test {

inline std::string FixtureRoot() { return std::string(VOSKET_TEST_FIXTURES) + "/ui_game"; }

class ScreensWorld : public ::testing::Test {
protected:
    ScreensWorld() {
        platform::ResourceStore::Main().SetRoot(FixtureRoot());
        root = platform::Object::Create("MainFrameValid");
    }
    ~ScreensWorld() override {
        using Framework::Scene::SceneMgr;
        using Framework::UI::UIMgr;
        // Not every test boots the managers, so each is ended only if it exists.
        if (SceneMgr::Exists()) SceneMgr::Instance().Terminate();
        if (UIMgr::Exists()) UIMgr::Instance().Terminate();
        fresh.Frame();
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
    }
    bool BootUI() { return Framework::UI::UIMgr::Instance().Initialize(root->transformRef()); }
    bool Boot() { return BootUI() && Framework::Scene::SceneMgr::Instance().Initialize(root->transformRef()); }
    void Frames(int n) { fresh.Frames(n); }

    // Declared before root, so the world is made first and outlives the root reference.
    testing_support::FreshWorld fresh;
    platform::Ref<platform::Object> root;
};

}  // namespace ui_game_test
