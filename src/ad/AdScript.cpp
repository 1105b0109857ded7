/*
 * Registers one script command and one dump section with ScriptRunner, both aimed at the house ads
 * behind platform::Ads. The command picks how the next rewarded ad turns out, and the dump reports
 * what is on screen and whether ADMgr still has a reward pending.
 */
#include "ad/AdScript.h"

#include "ad/ADMgr.h"
#include "app/Script.h"
#include "platform/services/Ads.h"

namespace Framework {

void RegisterAdScriptCommands() {
    using platform::RewardedOutcome;
    ScriptRunner::RegisterCommand("ad", [](const ScriptLine& l) -> std::string {
        if (l.args.size() != 1) return "ad takes one of reward, close, fail";
        const std::string& what = l.args[0];
        RewardedOutcome outcome;
        if (what == "reward") outcome = RewardedOutcome::Watched;
        else if (what == "close") outcome = RewardedOutcome::ClosedEarly;
        else if (what == "fail") outcome = RewardedOutcome::FailToLoad;
        else return "ad takes one of reward, close, fail (not " + what + ")";
        // Checked after the word itself, so a misspelled outcome is reported as such even without
        // house ads.
        if (!platform::Ads::House()) return "ad outcomes can only be scripted with the house ads";
        platform::Ads::SetNextRewardedOutcome(outcome);
        return {};
    });
    ScriptRunner::RegisterDump("ad", [](JsonWriter& j) {
        JsonWriter ad;
        auto house = platform::Ads::House();
        using Overlay = platform::HouseAds::Overlay;
        Overlay o = house ? house->overlay() : Overlay::None;
        ad.Field("overlay", o == Overlay::Rewarded ? "rewarded" : o == Overlay::Interstitial ? "interstitial" : "none");
        ad.Field("countdown", house ? house->CountdownLeft() : 0.0);
        ad.Field("banner", house && house->BannerOnScreen());
        // Exists() is asked first so that taking a dump does not create the manager, as
        // MonoSingleton::Instance() would.
        ad.Field("waiting", ADMgr::Exists() && ADMgr::Instance().rewardPending());
        j.Raw("ad", ad.Text());
    });
}

}  // namespace Framework
