// Which control a scripted tap names, on the real stage run in-process.
#include <gtest/gtest.h>

#include "helpers/AppHarness.h"
#include "platform/core/Time.h"
#include "scene/SceneMgr.h"
#include "stage/StageAutomation.h"

namespace {

using Framework::UI::FindControlForTap;
using platform::Object;

// Climbs the parent links and puts each name in front, so the result reads from the root down, as
// in "a/b/c"; a null object gives an empty string.
std::string PathOf(const Object* o) {
    std::string path;
    for (; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

TEST(TapLookup, NamesPathsAndMatchNumbersOnTheStage) {
    testing_support::AppHarness app;
    app.Start();
    // Stops on the first frame that shows the stage; the cap of 720 frames turns a start that
    // never gets there into a failed assertion instead of an endless loop.
    for (int i = 0; i < 60 * 12 && Framework::Scene::SceneMgr::Instance().CurrentSceneID() != Framework::Scene::STAGE;
         ++i)
        app.Frames(1);
    ASSERT_EQ(Framework::Scene::SceneMgr::Instance().CurrentSceneID(), Framework::Scene::STAGE);

    struct Case {
        const char* target;
        const char* pathEnd;  // empty: an error is expected
    } cases[] = {
        {"img_wood_1", "obj_firewood/firewood_1/img_wood_1"},
        {"obj_firewood/img_wood_2", "obj_firewood/firewood_2/img_wood_2"},
        {"firewood_3/img_wood_3#0", "firewood_3/img_wood_3"},
        {"img_wood_1#1", ""},           // only one of them
        {"btn_store/img_wood_1", ""},   // not under the store button
        {"Skin", "Canvas/Skin"},        // hidden or not, it counts
        {"firewood_4/ready", "ready"},
        {"a//b", ""},
        {"img_wood_1#x", ""},
    };
    for (const Case& c : cases) {
        Object* found = nullptr;
        std::string error = FindControlForTap(c.target, found);
        // In an error row the lookup must both return a message and leave the pointer null.
        if (*c.pathEnd == 0) {
            EXPECT_FALSE(error.empty()) << c.target;
            EXPECT_EQ(found, nullptr) << c.target;
            continue;
        }
        ASSERT_TRUE(error.empty()) << c.target << ": " << error;
        const std::string path = PathOf(found);
        const std::string end = c.pathEnd;
        // Only the tail is compared, so rows needn't spell out the parents above it. The size
        // check comes first because the unsigned subtraction would wrap on a shorter path.
        EXPECT_TRUE(path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
            << c.target << " -> " << path;
    }
    // Several matches: "#k" walks them depth first, parents before children.
    Object* ready[4] = {};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(FindControlForTap("obj_firewood/ready#" + std::to_string(k), ready[k]).empty()) << k;
        // Match numbers start at 0 and slot names at 1, so #2 must lie under "/firewood_3/".
        EXPECT_NE(PathOf(ready[k]).find("/firewood_" + std::to_string(k + 1) + "/"), std::string::npos) << k;
    }
}

}  // namespace
