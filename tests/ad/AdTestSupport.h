#pragma once
// A fresh world with house ads of its own, a UI manager whose popup stack
// holds the popups that ask for advertisements, and a screen that records
// the messages those popups pass on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ad/ADMgr.h"
#include "helpers/Frames.h"
#include "helpers/RecordingScreen.h"
#include "platform/core/Time.h"
#include "platform/resources/ResourceStore.h"
#include "platform/services/Ads.h"
#include "prefs/PrefTestSupport.h"
#include "ui/UIBase.h"
#include "ui/UIMgr.h"
#include "ui/UIPopupBase.h"

namespace ad_test {

using Framework::ADMgr;
using Framework::UI::UIBase;
using Framework::UI::UIMgr;
using Framework::UI::UIPopupBase;
using platform::HouseAds;
using platform::Ref;

// The parent of the popups: the store or the stage in the game.
using testing_support::RecordingScreen;

// A popup like the purchase popup, with an empty template.
class UIAdTestPopup : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIAdTestPopup";
    std::string UIID() const override { return kFullTypeName; }
};

class AdWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    AdWorld() {
        house = std::make_shared<platform::HeadlessHouseAds>();
        platform::Ads::Install(house);
        std::filesystem::create_directories(scratch_.Path() / "Prefabs/UI/Popup");
        std::ofstream(scratch_.Path() / "Prefabs/UI/Popup/UIAdTestPopup.xml")
            << "<Node name=\"UIAdTestPopup\"><RectTransform/></Node>\n";
        platform::ResourceStore::Main().SetRoot(scratch_.Path());
        Ref<platform::Object> holder = platform::Object::Create("Receiver");
        receiver = holder->AddComponent<RecordingScreen>("Framework.UI.RecordingScreen");
    }
    ~AdWorld() override {
        platform::Ads::Install(nullptr);
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
    }

    // The manager after its first frame: the service initialised and the
    // banner requested.
    ADMgr& StartedAds() {
        ADMgr& ads = ADMgr::Instance();
        Frame();
        return ads;
    }
    // A popup on top of the stack whose parent is the recording screen.
    Ref<UIPopupBase> OpenPopup() {
        Ref<UIPopupBase> popup = UIMgr::Instance().AddUIPopup("UIAdTestPopup");
        EXPECT_TRUE(popup);
        if (popup) popup->SetParentUI(receiver);
        return popup;
    }
    int Popups() { return UIMgr::Instance().GetPopupCount(); }

    // With pumpHouse, the frame also pumps the house ads as the ad manager
    // would (for tests without one).
    void Frame() {
        frames_.Frame(kStep);
        if (pumpHouse) house->Pump();
    }
    // Frames until the game clock has advanced by seconds.
    void Run(double seconds) {
        const double end = platform::Time::time() + seconds - 1e-9;
        while (platform::Time::time() < end) Frame();
    }
    // Frames until cond holds, at most maxSeconds of game clock.
    bool RunUntil(const std::function<bool()>& cond, double maxSeconds) {
        const double end = platform::Time::time() + maxSeconds;
        while (!cond()) {
            if (platform::Time::time() >= end) return false;
            Frame();
        }
        return true;
    }

    std::shared_ptr<HouseAds> house;
    Ref<RecordingScreen> receiver;
    bool pumpHouse = false;

private:
    testing_support::FreshWorld frames_;
    prefs_test::ScratchDir scratch_;
};

}  // namespace ad_test
