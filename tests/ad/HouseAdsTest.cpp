// The house ad service: events wait for the main thread's pump, overlays
// take the input meant for them, and what they draw is the designed look.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ad/AdTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Renderer.h"

namespace ad_test {

using platform::AdEventQueue;
using platform::InputState;
using platform::Vec2;

TEST(AdEventQueue, EventsPostedOnAnyThreadRunOnTheDeliveringThreadInOrder) {
    AdEventQueue queue;
    auto target = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post(target, [&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        queue.Post(gone, [&] { order.push_back(99); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(queue.Pending(), 4u);
    gone.reset();  // its event is dropped
    queue.Deliver();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(queue.Pending(), 0u);
}

class HouseAdsTest : public AdWorld {};

TEST_F(HouseAdsTest, LoadsFinishOnTheGameClockAndReportOnlyInsideThePump) {
    auto ad = house->CreateRewardedAd("unit");
    ASSERT_TRUE(ad);
    int loaded = 0, opening = 0, failedToShow = 0;
    ad->OnAdLoaded.Add([&] { ++loaded; });
    ad->OnAdOpening.Add([&] { ++opening; });
    ad->OnAdFailedToShow.Add([&](const std::string&) { ++failedToShow; });

    ad->Show();  // not loaded: the failure waits for the pump too
    EXPECT_EQ(failedToShow, 0);
    house->Pump();
    EXPECT_EQ(failedToShow, 1);

    ad->Load({});
    Run(HouseAds::kDefaultLoadSeconds - 0.05);  // frames of a world without a pump
    house->Pump();
    EXPECT_FALSE(ad->IsLoaded());
    platform::Clock::Main().Advance(0.1);
    std::thread other([&] { house->Pump(); });
    other.join();
    EXPECT_EQ(loaded, 0);  // a pump off the main thread delivers nothing
    house->Pump();
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(loaded, 1);

    ad->Show();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::Rewarded);
    EXPECT_FALSE(ad->IsLoaded());  // used up
    EXPECT_EQ(opening, 0);
    house->Pump();
    EXPECT_EQ(opening, 1);

    ad.reset();  // its screen went away: the overlay goes with it
    house->Pump();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
}

class OverlayInputTest : public HouseAdsTest {
protected:
    OverlayInputTest() {
        auto& s = platform::Engine::Get().screen();
        savedW_ = s.width;
        savedH_ = s.height;
        s.width = 1080;  // the view is the whole screen at scale 1
        s.height = 1920;
        pumpHouse = true;
    }
    ~OverlayInputTest() override {
        platform::Engine::Get().screen().width = savedW_;
        platform::Engine::Get().screen().height = savedH_;
        InputState::Main().Reset();
    }
    std::shared_ptr<platform::RewardedAd> ShowRewarded(int& closed, int& earned) {
        auto ad = house->CreateRewardedAd("unit");
        ad->OnAdClosed.Add([&closed] { ++closed; });
        ad->OnUserEarnedReward.Add([&earned](const platform::Reward&) { ++earned; });
        ad->Load({});
        Run(1);
        ad->Show();
        Frame();
        return ad;
    }
    // A tap at a point of the view, taken the way the frame start does.
    void Tap(Vec2 at) {
        InputState& in = InputState::Main();
        in.TouchDown(0, at);
        house->TakeInput(in);
        in.BeginFrame();  // what the game reads this frame
        EXPECT_EQ(in.touchCount(), 0);
        in.TouchUp(0, at);
        house->TakeInput(in);
        in.BeginFrame();
        EXPECT_EQ(in.touchCount(), 0);
    }

private:
    int savedW_ = 0, savedH_ = 0;
};

TEST_F(OverlayInputTest, TouchesOnTheOverlayActOnItAndNeverReachTheGame) {
    int closed = 0, earned = 0;
    auto ad = ShowRewarded(closed, earned);
    ASSERT_EQ(house->overlay(), HouseAds::Overlay::Rewarded);
    // The main button is not there during the countdown.
    Tap(HouseAds::kMainButtonRect.Center());
    Tap({540, 960});
    Frame();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::Rewarded);
    Tap(HouseAds::kCloseRect.Center());
    Frame();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, 0);

    // Without an overlay the game gets its touches again.
    InputState& in = InputState::Main();
    in.TouchDown(0, {540, 960});
    house->TakeInput(in);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 1);
}

TEST_F(OverlayInputTest, TheBackKeyClosesTheOverlayAndItStillPaysOnceWatched) {
    int closed = 0, earned = 0;
    auto ad = ShowRewarded(closed, earned);
    // Headless closes it by itself at the end of the countdown; press first.
    Run(HouseAds::kRewardedCountdown - 0.05);
    ASSERT_EQ(house->overlay(), HouseAds::Overlay::Rewarded);
    platform::Clock::Main().Advance(0.1);  // countdown over, before the pump
    InputState& in = InputState::Main();
    in.KeyEvent(platform::Key::Back, true);
    house->TakeInput(in);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(platform::Key::Back));
    house->Pump();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
}

// Enter is the main button (Close): nothing during the countdown (the early
// close is the round button's or Escape's), the paid close after it.
TEST_F(OverlayInputTest, EnterPressesCloseOnlyOnceItIsShown) {
    int closed = 0, earned = 0;
    auto ad = ShowRewarded(closed, earned);
    InputState& in = InputState::Main();
    auto pressEnter = [&] {
        in.KeyEvent(platform::Key::Return, true);
        house->TakeInput(in);
        in.BeginFrame();
        EXPECT_FALSE(in.GetKeyDown(platform::Key::Return)) << "the key never reaches the game";
        in.KeyEvent(platform::Key::Return, false);
        house->TakeInput(in);
        in.BeginFrame();
    };
    pressEnter();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::Rewarded);
    Run(HouseAds::kRewardedCountdown - 0.05);
    ASSERT_EQ(house->overlay(), HouseAds::Overlay::Rewarded);
    platform::Clock::Main().Advance(0.1);  // countdown over, before the pump
    pressEnter();
    house->Pump();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
}

// What a house service does with a full-screen ad nobody answers: the
// interactive one (desktop, browser) waits for the player, the headless one
// ends it by itself. A headless run makes the headless one.
TEST_F(OverlayInputTest, AnUnansweredOverlayWaitsForThePlayerUnlessNobodyCanClick) {
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::HeadlessHouseAds>(platform::Ads::MakeHouseAds()));
    struct Case {
        const char* name;
        bool headless;
        bool rewarded;
        bool closes;
        int earned;
    };
    const Case cases[] = {
        {"interactive rewarded", false, true, false, 0},
        {"interactive interstitial", false, false, false, 0},
        {"headless rewarded", true, true, true, 1},
        {"headless interstitial", true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        house = c.headless ? std::make_shared<platform::HeadlessHouseAds>() : std::make_shared<HouseAds>();
        int closed = 0, earned = 0;
        std::shared_ptr<platform::RewardedAd> rewarded;
        std::shared_ptr<platform::InterstitialAd> interstitial;
        if (c.rewarded) {
            rewarded = ShowRewarded(closed, earned);
        } else {
            interstitial = house->CreateInterstitialAd("unit");
            interstitial->OnAdClosed.Add([&closed] { ++closed; });
            interstitial->Load({});
            Run(1);
            interstitial->Show();
            Frame();
        }
        ASSERT_NE(house->overlay(), HouseAds::Overlay::None);
        Run(std::max(HouseAds::kRewardedCountdown, HouseAds::kInterstitialHeadlessSeconds) + 0.5);
        EXPECT_EQ(house->overlay() == HouseAds::Overlay::None, c.closes);
        EXPECT_EQ(closed, c.closes ? 1 : 0);
        EXPECT_EQ(earned, c.earned);
    }
}

class HouseAdsDrawTest : public OverlayInputTest {
protected:
    struct Pixel {
        Uint8 r, g, b;
    };
    static Pixel At(SDL_Surface* s, int x, int y) {
        Uint32 v = 0;
        SDL_LockSurface(s);
        std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        SDL_UnlockSurface(s);
        Pixel p{};
        SDL_GetRGB(v, s->format, &p.r, &p.g, &p.b);
        return p;
    }
    void Draw(const char* name) {
        platform::Renderer::Main().DrawFrame(backend_.Renderer());
        if (const char* dir = std::getenv("VOSKET_AD_DUMP"))
            platform::Renderer::SaveTarget(backend_.Renderer(), std::string(dir) + "/" + name + ".png");
    }
    SDL_Surface* surface() { return backend_.Surface(); }

    HouseAdsDrawTest() {
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
        EXPECT_TRUE(backend_.Init(platform::Engine::Get().screen()));
    }
    ~HouseAdsDrawTest() override { house->ReleaseGraphics(); }

private:
    platform::HeadlessBackend backend_;
};

TEST_F(HouseAdsDrawTest, BannerStripAndRewardedOverlayAreDrawnWithTheirArt) {
    platform::LogCapture log;
    auto banner = house->CreateBannerView("unit", platform::AdSize::Banner(), platform::AdPosition::Top);
    banner->LoadAd({});
    Run(1);
    Draw("banner");
    // Top strip (y 0..150 in target pixels): the slate panel, not the black
    // clear colour; below it stays black.
    Pixel strip = At(surface(), 540, 75);
    EXPECT_GT(strip.r + strip.g + strip.b, 60);
    Pixel below = At(surface(), 540, 400);
    EXPECT_EQ(below.r + below.g + below.b, 0);

    int closed = 0, earned = 0;
    auto ad = ShowRewarded(closed, earned);
    Run(2);
    Draw("rewarded_countdown");
    Pixel dim = At(surface(), 20, 400);  // outside the panel: the night dim
    EXPECT_GT(dim.b, dim.r);
    EXPECT_GT(dim.b, 30);
    Pixel closeButton = At(surface(), static_cast<int>(HouseAds::kCloseRect.Center().x),
                           1920 - static_cast<int>(HouseAds::kCloseRect.Center().y));
    EXPECT_GT(closeButton.r, 200);  // the cream cross
    EXPECT_FALSE(log.ContainsPart("House ads art missing"));

    house->SetNextRewardedOutcome(platform::RewardedOutcome::Watched);
    Run(HouseAds::kRewardedCountdown);
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
    auto interstitial = house->CreateInterstitialAd("unit");
    interstitial->Load({});
    Run(1);
    interstitial->Show();
    Draw("interstitial");
    Pixel button = At(surface(), static_cast<int>(HouseAds::kMainButtonRect.Center().x),
                      1920 - static_cast<int>(HouseAds::kMainButtonRect.y + 20));
    EXPECT_GT(button.r, 180);  // the ember close button
}

}  // namespace ad_test
