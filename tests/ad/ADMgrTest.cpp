// The ad manager over house ads: rewarded results reach the requesting
// popup's parent once and close that popup; requests that cannot end so give
// up and tell the popup; the banner follows Show/Hide once it exists.
#include <functional>

#include "ad/AdScript.h"
#include "ad/AdTestSupport.h"
#include "app/Script.h"
#include "game/Define.h"
#include "platform/core/Log.h"
#include "scene/ClassRegistry.h"

namespace ad_test {

VOSKET_REGISTER_CLASS(UIAdTestPopup, "Framework.UI.UIAdTestPopup");

using platform::LogCapture;
using platform::RewardedOutcome;
namespace DEFINE = Framework::DEFINE;

// Compared with the captured log as literal text, so these have to change together with the
// messages the ad manager writes.
constexpr const char* kEarnedLine = "HandleRewardedOnUserEarnedReward Event Received for 1 Reward";
constexpr const char* kClosedLine = "HandleRewardedOnAdClosed Event Received!!";

// Adds the common opening move to the ad world: two stacked popups, the upper of which asks for a
// rewarded ad. The tests then look at the messages received, the popups left and the count of
// give-up calls.
class ADMgrTest : public AdWorld {
protected:
    // A store-like popup below, the requesting popup on top, and the request.
    struct Request {
        Ref<UIPopupBase> lower, requester;
        int unavailableCalls = 0;
    };
    // Opens a new requester on top and asks on its behalf. The callback counts the times the
    // manager gives up; results are seen separately, in receiver->got. Called directly, it leaves
    // the lower popup of the request empty.
    void Ask(ADMgr& ads, Request& r) {
        r.requester = OpenPopup();
        ads.RequestRewardAd(r.requester, [&r] { ++r.unavailableCalls; });
    }
    Request OpenAndAsk(ADMgr& ads) {
        Request r;
        r.lower = OpenPopup();
        Ask(ads, r);
        return r;
    }
};

// One way for a rewarded ad to end. An empty beforeRequest scripts nothing, and expected is the
// message code the receiver should get.
struct OutcomeCase {
    const char* name;
    std::function<void(HouseAds&)> beforeRequest;
    double pressCloseAfterShown;  // < 0: never
    int expected;
};

// Four ways to end an ad share one set of checks: a single message arrives, the requester closes,
// the popup below stays and the give-up callback is not called.
TEST_F(ADMgrTest, ARewardedAdEndsWithOneMessageAndClosesOnlyTheRequestingPopup) {
    const OutcomeCase cases[] = {
        {"unscripted, headless: watched through its countdown", nullptr, -1, DEFINE::UI_MESSAGE_AD_REWARDAD},
        {"scripted watched", [](HouseAds& h) { h.SetNextRewardedOutcome(RewardedOutcome::Watched); }, -1,
         DEFINE::UI_MESSAGE_AD_REWARDAD},
        {"scripted closed early", [](HouseAds& h) { h.SetNextRewardedOutcome(RewardedOutcome::ClosedEarly); }, -1,
         DEFINE::UI_MESSAGE_AD_REWARDAD_STOP},
        {"close button during the countdown", nullptr, 2.0, DEFINE::UI_MESSAGE_AD_REWARDAD_STOP},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver serves the whole loop, so messages from the previous case have to go before
        // this one counts its own.
        receiver->got.clear();
        ADMgr& ads = ADMgr::Instance();
        // The manager sets itself up on its first frame, so one passes before the request.
        Frame();
        LogCapture log;
        if (c.beforeRequest) c.beforeRequest(*house);
        Request r = OpenAndAsk(ads);
        ASSERT_EQ(Popups(), 2);
        EXPECT_TRUE(ads.callUI() == r.requester);
        if (c.pressCloseAfterShown >= 0) {
            // The close button means something only while the ad is showing, so the case first
            // waits up to 2 s for it to appear, then presses 2 s into the countdown, before the
            // reward is earned.
            ASSERT_TRUE(RunUntil([&] { return house->overlay() == HouseAds::Overlay::Rewarded; }, 2));
            Run(c.pressCloseAfterShown);
            house->PressClose();
        }
        // Long enough for an ad nobody interferes with to load and run through its countdown of
        // about five seconds.
        Run(8);

        ASSERT_EQ(receiver->got.size(), 1u);
        EXPECT_EQ(receiver->got[0].code, c.expected);
        EXPECT_EQ(receiver->got[0].caller, UIAdTestPopup::kFullTypeName);
        EXPECT_EQ(receiver->got[0].value, 0);
        EXPECT_EQ(Popups(), 1);
        EXPECT_TRUE(r.lower);
        // The test does not clear this reference itself: it turns empty when the popup's component
        // is destroyed, which proves the closing.
        EXPECT_FALSE(r.requester);
        EXPECT_FALSE(ads.callUI());
        EXPECT_EQ(r.unavailableCalls, 0);
        // The closed line is expected for both endings, the earned line just for a watched ad.
        const bool watched = c.expected == DEFINE::UI_MESSAGE_AD_REWARDAD;
        EXPECT_EQ(log.Count(kEarnedLine), watched ? 1 : 0);
        EXPECT_EQ(log.Count(kClosedLine), 1);
        EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
        // The lower popup is still open here. Left in place, it would make the next case find
        // three popups where it expects two.
        UIMgr::Instance().CloseAllPopup();
        Frame();
    }
}

// With a third popup on top, closing whatever is uppermost would remove the wrong one. Three
// popups become two, and the missing one has to be the requester from the middle.
TEST_F(ADMgrTest, APopupOpenedAboveTheRequesterDuringTheAdStaysOpen) {
    ADMgr& ads = StartedAds();
    Request r = OpenAndAsk(ads);
    Ref<UIPopupBase> above = OpenPopup();  // the game end popup, the quit question
    Run(8);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_FALSE(r.requester);
    EXPECT_TRUE(above);
    EXPECT_TRUE(r.lower);
    EXPECT_EQ(Popups(), 2);
}

TEST_F(ADMgrTest, AnUnscriptedHeadlessAdPaysOnlyAfterFiveSecondsOnScreen) {
    ADMgr& ads = StartedAds();
    Request r = OpenAndAsk(ads);
    ASSERT_TRUE(RunUntil([&] { return house->overlay() == HouseAds::Overlay::Rewarded; }, 2));
    // Stops just short of the end of the countdown and then steps just past it. For a countdown of
    // 5 s the two looks fall at about 4.9 s and 5.1 s, so a reward paid early or late fails the
    // test.
    Run(HouseAds::kRewardedCountdown - 0.1);
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_GT(house->CountdownLeft(), 0);
    Run(0.2);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].code, DEFINE::UI_MESSAGE_AD_REWARDAD);
}

TEST_F(ADMgrTest, ASecondRequestReusesTheRewardedAdAndLoadsItAgain) {
    ADMgr& ads = StartedAds();
    LogCapture log;
    house->SetNextRewardedOutcome(RewardedOutcome::Watched);
    Request first = OpenAndAsk(ads);
    Run(2);
    ASSERT_EQ(receiver->got.size(), 1u);
    // Kept to compare identity with the ad object after the second request; it is not used to
    // reach into the ad.
    const platform::RewardedAd* rewarded = ads.rewardedAd().get();
    ASSERT_NE(rewarded, nullptr);

    house->SetNextRewardedOutcome(RewardedOutcome::ClosedEarly);
    // The lower popup of the first request is still open, so the second needs just a new
    // requester.
    Request second;
    Ask(ads, second);
    Run(2);
    EXPECT_EQ(ads.rewardedAd().get(), rewarded);
    // One load per request gives two lines. Had the second request added the handlers again, its
    // load would be logged twice and the count would be three.
    EXPECT_EQ(log.Count("HandleRewardedOnAdLoaded Event Received!!"), 2);
    // Handlers were registered once: one log line per event.
    EXPECT_EQ(log.Count("HandleRewardedOnAdOpening Event Received!!"), 2);
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[1].code, DEFINE::UI_MESSAGE_AD_REWARDAD_STOP);
}

// Follows the banner from before it exists to after the manager's end. Show and Hide come first,
// without a frame having run, and have to leave the banner absent.
TEST_F(ADMgrTest, BannerShowAndHideDoNothingBeforeItExistsThenFollowCalls) {
    ADMgr& ads = ADMgr::Instance();
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_FALSE(ads.bannerView());

    LogCapture log;
    Frame();  // before the first frame: initialise, request the banner
    ASSERT_TRUE(ads.bannerView());
    EXPECT_TRUE(house->initialized());
    // Requested but still loading, so it exists without being on screen; the second that follows
    // lets the load finish.
    EXPECT_FALSE(house->BannerOnScreen());
    Run(1);
    EXPECT_TRUE(house->BannerOnScreen());
    EXPECT_EQ(log.Count("HandleBannerOnAdLoaded Event Received!!"), 1);
    EXPECT_EQ(log.Count("Rewarded interstitial ad has received a paid event."), 1);
    ads.HideBanner();
    EXPECT_FALSE(house->BannerOnScreen());
    ads.ShowBanner();
    EXPECT_TRUE(house->BannerOnScreen());

    // Ending the manager has to take down a banner that is showing at that moment.
    ads.Terminate();
    EXPECT_FALSE(house->BannerOnScreen());
}

TEST_F(ADMgrTest, BannerAndInterstitialEventsAreLogged) {
    LogCapture log;
    // Set before the manager starts, because the banner is requested on its first frame and the
    // failure applies to the next load.
    house->FailNextLoad(platform::AdFormat::Banner, "no banner today");
    ADMgr& ads = StartedAds();
    Run(1);
    EXPECT_TRUE(log.Contains("HandleBannerOnAdFailedToLoad Event Received with message : no banner today"));
    EXPECT_FALSE(house->BannerOnScreen());

    ads.RequestInterstitialAd();
    ASSERT_TRUE(RunUntil([&] { return house->overlay() == HouseAds::Overlay::Interstitial; }, 2));
    // Without a window the interstitial ends by itself after this time; the extra tenth of a
    // second steps past the end.
    Run(HouseAds::kInterstitialHeadlessSeconds + 0.1);
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None);
    const char* lines[] = {"HandleInterstitialOnAdLoaded Event Received!!",
                           "HandleInterstitialOnAdOpening Event Received!!",
                           "HandleInterstitialOnAdClosed Event Received!!"};
    // Starts below the first index, so a line at position 0 passes. Comparing each position with
    // the one before checks the order loaded, opening, closed as well as their presence.
    int last = -1;
    for (const char* line : lines) {
        int at = log.IndexOf(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }

    house->FailNextLoad(platform::AdFormat::Interstitial, "none left");
    ads.RequestInterstitialAd();
    Run(1);
    EXPECT_TRUE(log.Contains("HandleInterstitialOnAdFailedToLoad Event Received with message : none left"));
}

// One way for a request to end without a result. The handler line is null where no ad event
// arrives at all and the manager's own timeout ends the wait.
struct RecoveryCase {
    const char* name;
    std::function<void(HouseAds&)> arrange;
    const char* handlerLine;  // may be null
    const char* endLine;
    double givesUpAfter;      // game seconds from the request
};

// Covers a failed load, a failed show and a load that takes 60 s against a timeout of 15 s. In
// these cases the popup is told once, its parent hears nothing, and the popup stays open.
TEST_F(ADMgrTest, ARewardedAdThatCannotEndNormallyReleasesTheWaitingPopup) {
    const RecoveryCase cases[] = {
        {"fails to load", [](HouseAds& h) { h.SetNextRewardedOutcome(RewardedOutcome::FailToLoad); },
         "HandleRewardedOnAdFailedToLoad Event Received with message : No fill: no house ad is available right now",
         "RequestRewardAd ended without a result : the rewarded ad failed to load", HouseAds::kDefaultLoadSeconds},
        {"fails to show", [](HouseAds& h) { h.SetNextRewardedOutcome(RewardedOutcome::FailToShow); },
         "HandleRewardedOnAdFailedToShow Event Received with message : The ad could not be shown.",
         "RequestRewardAd ended without a result : the rewarded ad failed to show", HouseAds::kDefaultLoadSeconds},
        {"never loads", [](HouseAds& h) { h.SetLoadSeconds(60); }, nullptr,
         "RequestRewardAd ended without a result : the rewarded ad did not load within 15 s",
         ADMgr::kRewardLoadTimeout},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        receiver->got.clear();
        ADMgr& ads = StartedAds();
        // Gives the banner time to load before the case changes how loading behaves.
        Run(1);
        LogCapture log;
        c.arrange(*house);
        Request r = OpenAndAsk(ads);
        // Looks 0.1 s before the expected moment and 0.2 s after it. For the 15 s timeout that is
        // 14.9 s and 15.2 s, with the request pending at the first look and released at the
        // second.
        Run(c.givesUpAfter - 0.1);
        EXPECT_EQ(r.unavailableCalls, 0);
        EXPECT_TRUE(ads.rewardPending());
        Run(0.3);
        EXPECT_EQ(r.unavailableCalls, 1);
        if (c.handlerLine) {
            EXPECT_TRUE(log.Contains(c.handlerLine));
        }
        EXPECT_EQ(log.Count(c.endLine), 1);
        EXPECT_FALSE(ads.callUI());
        EXPECT_FALSE(ads.rewardPending());
        // Nothing reached the parent and the popup stays open for another try.
        Run(ADMgr::kRewardLoadTimeout + 1);
        EXPECT_TRUE(receiver->got.empty());
        EXPECT_EQ(Popups(), 2);
        // Still one after waiting longer than a whole further timeout, so a timer left over from
        // the request does not call back a second time.
        EXPECT_EQ(r.unavailableCalls, 1);
        // The load time belongs to the house ads, which outlive the case, so the 60 s of the last
        // case must not stay behind.
        house->SetLoadSeconds(HouseAds::kDefaultLoadSeconds);
        UIMgr::Instance().CloseAllPopup();
        ads.Terminate();
        Frame();
    }
}

// The requester is on top, so ClosePopup removes it while its ad is loading. The failure that
// follows still has to clear the pending request, but without calling into a popup that no longer
// exists.
TEST_F(ADMgrTest, ThePopupIsNotCalledBackOnceItIsGone) {
    ADMgr& ads = StartedAds();
    house->SetNextRewardedOutcome(RewardedOutcome::FailToLoad);
    Request r = OpenAndAsk(ads);
    UIMgr::Instance().ClosePopup();
    Run(1);
    EXPECT_FALSE(ads.rewardPending());
    EXPECT_EQ(r.unavailableCalls, 0);
}

struct ScriptCase {
    const char* line;
    int expectedMessage;  // 0: the request gives up
};

// Runs the script commands against a request that is already loading and checks that each word
// leads to its own ending.
TEST_F(ADMgrTest, ScriptCommandsDecideTheRewardedOutcome) {
    Framework::RegisterAdScriptCommands();
    Framework::ScriptRunner& runner = Framework::ScriptRunner::Main();
    const ScriptCase cases[] = {
        {"0 ad reward", DEFINE::UI_MESSAGE_AD_REWARDAD},
        {"0 ad close", DEFINE::UI_MESSAGE_AD_REWARDAD_STOP},
        {"0 ad fail", 0},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.line);
        receiver->got.clear();
        ADMgr& ads = StartedAds();
        Request r = OpenAndAsk(ads);
        Run(0.1);  // loading: the command decides this pending advertisement
        // The runner is shared, so the script and state of the previous case are dropped before
        // the next line is loaded.
        runner.Reset();
        std::string error;
        ASSERT_TRUE(runner.Load(c.line, error)) << error;
        runner.Tick();
        EXPECT_EQ(runner.ExitCode(), 0);
        // Shorter than the countdown of about five seconds: a reward that arrives within this time
        // comes from the command, not from an ad watched to its end.
        Run(1.5);
        if (c.expectedMessage) {
            ASSERT_EQ(receiver->got.size(), 1u);
            EXPECT_EQ(receiver->got[0].code, c.expectedMessage);
        } else {
            EXPECT_TRUE(receiver->got.empty());
            EXPECT_EQ(r.unavailableCalls, 1);
        }
        UIMgr::Instance().CloseAllPopup();
        ads.Terminate();
        Frame();
    }
    runner.Reset();
    std::string error;
    // Loading accepts the unknown word; the command itself turns it down when it runs, so the
    // error and exit code 2 appear after Tick.
    ASSERT_TRUE(runner.Load("0 ad maybe", error));
    runner.Tick();
    EXPECT_EQ(runner.ExitCode(), 2);
    EXPECT_NE(runner.Error().find("ad takes one of reward, close, fail"), std::string::npos);
    // Leaves the shared runner without the error for whatever test comes next.
    runner.Reset();
}

}  // namespace ad_test
