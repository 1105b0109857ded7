#include "ad/ADMgr.h"

#include <sstream>

#include "ad/AdSettings.h"
#include "game/Define.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "ui/UIBase.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework {

namespace Log = platform::Log;
using platform::AdRequest;

namespace {
// Default stream formatting drops trailing zeros: 10.0 becomes "10", where std::to_string would
// give "10.000000".
std::string FormatAmount(double amount) {
    std::ostringstream ss;
    ss << amount;
    return ss.str();
}
}  // namespace

// The ids are copied once, at construction; settings that change later do not reach this object.
ADMgr::ADMgr()
    : adUnitId(AdSettings::Current().interstitial),
      adBannerID(AdSettings::Current().banner),
      adRewardID(AdSettings::Current().rewarded) {}

bool ADMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    SetHideFlags(platform::HideNone);
    return true;
}

void ADMgr::Terminate() {
    if (_bannerView) _bannerView->Destroy();
    ReleaseComponent();
}

void ADMgr::Start() {
    ApplyHouseAdTexts();
    // The completion report is not needed: requests made before it queue.
    platform::Ads::Service().Initialize([] {});
    RequestBanner();
}

void ADMgr::Update() { platform::Ads::Service().Pump(); }

void ADMgr::ApplyHouseAdTexts() {
    std::shared_ptr<platform::HouseAds> house = platform::Ads::House();
    if (!house || !UI::LocalizationMgr::Exists()) return;
    const UI::LocalizationMgr& texts = UI::LocalizationMgr::Instance();
    auto text = [&](int offset) {
        return UI::LocalizationMgr::ApplyLineBreaks(
            texts.FindStringByStringTable(static_cast<uint32_t>(DEFINE::STRING_HOUSE_AD_FIRST + offset)));
    };
    platform::HouseAdTexts t;
    t.bannerTitle = text(0);
    t.bannerLine = text(1);
    t.tag = text(2);
    t.rewardedBody = text(3);
    t.interstitialBody = text(4);
    t.countdown = text(5);
    t.rewardEarned = text(6);
    t.backToFire = text(7);
    t.closeWarning = text(8);
    t.close = texts.FindStringByStringTable(DEFINE::STRING_14);  // "Close"
    house->SetTexts(t);  // rows that are missing keep the English defaults
}

// ---- banner ----

void ADMgr::RequestBanner() {
    // The old view goes before its pointer is overwritten, as this class would have no way to
    // destroy it afterwards.
    if (_bannerView) _bannerView->Destroy();
    _bannerView = platform::Ads::Service().CreateBannerView(adBannerID, platform::AdSize::Banner(),
                                                            platform::AdPosition::Top);
    if (!_bannerView) return;
    // Handlers go on before LoadAd, so an event raised during the load call itself is not missed.
    _bannerView->OnAdLoaded.Add([this] { HandleBannerOnAdLoaded(); });
    _bannerView->OnAdFailedToLoad.Add([this](const std::string& m) { HandleBannerOnAdFailedToLoad(m); });
    _bannerView->OnAdOpening.Add([this] { HandleBannerOnAdOpening(); });
    _bannerView->OnAdClosed.Add([this] { HandleBannerOnAdClosed(); });
    _bannerView->OnAdPaid.Add([this](const platform::AdValue& v) { HandleBannerOnAdPaid(v); });
    _bannerView->LoadAd(AdRequest{});
}

void ADMgr::ShowBanner() {
    if (_bannerView) _bannerView->Show();
}

void ADMgr::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

void ADMgr::HandleBannerOnAdLoaded() { Log::Info("HandleBannerOnAdLoaded Event Received!!"); }
void ADMgr::HandleBannerOnAdFailedToLoad(const std::string& message) {
    Log::Info("HandleBannerOnAdFailedToLoad Event Received with message : " + message);
}
void ADMgr::HandleBannerOnAdOpening() { Log::Info("HandleBannerOnAdOpening Event Received!!"); }
void ADMgr::HandleBannerOnAdClosed() { Log::Info("HandleBannerOnAdClosed Event Received!!"); }
void ADMgr::HandleBannerOnAdPaid(const platform::AdValue&) {
    Log::Info("Rewarded interstitial ad has received a paid event.");
}

// ---- rewarded ----

void ADMgr::RequestRewardAd(const Ref<UI::UIBase>& callUI, std::function<void()> onUnavailable) {
    // A request that replaces a waiting one overwrites its caller and hook; the earlier hook is
    // not run.
    _callUI = callUI;
    _onRewardUnavailable = std::move(onUnavailable);
    _rewardPending = true;
    // One load at a time: a new request takes over the waiting one.
    if (_rewardSequence) StopSequence(_rewardSequence);
    _rewardSequence = StartSequence(CoRequestRewardAd());
}

platform::Sequence ADMgr::CoRequestRewardAd() {
    // The ad object is created once and reused by later requests. Its handlers are added only
    // here, since adding them per request would run each one several times per event. If creation
    // fails, the next request tries again.
    if (!_rewardedAd) {
        _rewardedAd = platform::Ads::Service().CreateRewardedAd(adRewardID);
        if (_rewardedAd) {
            _rewardedAd->OnAdLoaded.Add([this] { HandleRewardedOnAdLoaded(); });
            _rewardedAd->OnAdFailedToLoad.Add([this](const std::string& m) { HandleRewardedOnAdFailedToLoad(m); });
            _rewardedAd->OnAdOpening.Add([this] { HandleRewardedOnAdOpening(); });
            _rewardedAd->OnAdFailedToShow.Add([this](const std::string& m) { HandleRewardedOnAdFailedToShow(m); });
            _rewardedAd->OnUserEarnedReward.Add([this](const platform::Reward& r) { HandleRewardedOnUserEarnedReward(r); });
            _rewardedAd->OnAdClosed.Add([this] { HandleRewardedOnAdClosed(); });
        }
    }
    if (!_rewardedAd) {
        EndRewardRequest("the rewarded ad could not be created");
        co_return;
    }
    // Must come before Load: a failure left from the previous request would end this one at once,
    // and clearing after Load could wipe out a failure reported during the call.
    _rewardLoadFailed = false;
    _rewardedAd->Load(AdRequest{});
    const double deadline = platform::Time::time() + kRewardLoadTimeout;
    // Awaiters are named locals here: GCC 12 destroys a lambda passed as a
    // temporary inside a co_await operand twice (see CoInterstitialAd).
    platform::WaitUntil loadedOrGivenUp([this, deadline] {
        // The small tolerance absorbs rounding in the clock: with a load begun at 100, the
        // deadline is 115 and a time of 114.9999999999 already counts as reached.
        return _rewardedAd->IsLoaded() || _rewardLoadFailed || platform::Time::time() >= deadline - 1e-9;
    });
    co_await loadedOrGivenUp;
    // Tested before the failure flag and the time, so an ad that becomes ready just at the
    // deadline is still shown. The request stays pending after Show; the event handlers finish it.
    if (_rewardedAd->IsLoaded()) {
        _rewardedAd->Show();
        co_return;
    }
    // The 15 in the text is written out by hand and has to follow kRewardLoadTimeout.
    EndRewardRequest(_rewardLoadFailed ? "the rewarded ad failed to load"
                                       : "the rewarded ad did not load within 15 s");
}

void ADMgr::EndRewardRequest(const std::string& reason) {
    // Makes the ending happen once: a failure reported after a result or an earlier ending does
    // nothing.
    if (!_rewardPending) return;
    _rewardPending = false;
    Log::Warning("RequestRewardAd ended without a result : " + reason);
    Ref<UI::UIBase> caller = _callUI;
    // The hook is moved to a local and the members are emptied before it runs, so it may start a
    // new request without having that request cleared. It is dropped if the caller is gone.
    std::function<void()> hook = std::move(_onRewardUnavailable);
    _callUI.Reset();
    _onRewardUnavailable = nullptr;
    if (caller && hook) hook();
}

void ADMgr::DeliverRewardResult(int message) {
    // Cleared before the message goes out, so a screen that asks again from
    // its handler keeps its new request.
    Ref<UI::UIBase> caller = _callUI;
    _callUI.Reset();
    _onRewardUnavailable = nullptr;
    _rewardPending = false;
    caller->SendToMessage(message, caller->UIID(), 0);
    // The asker closes, wherever it stands: the fire may have gone out
    // meanwhile, or the player pressed back, and a popup opened above it.
    if (auto popup = caller.As<UI::UIPopupBase>())
        StartSequence(UI::UIMgr::Instance().ClosePopupSequence(popup));
}

void ADMgr::HandleRewardedOnAdLoaded() { Log::Info("HandleRewardedOnAdLoaded Event Received!!"); }

void ADMgr::HandleRewardedOnAdFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardedOnAdFailedToLoad Event Received with message : " + message);
    _rewardLoadFailed = true;  // the waiting request ends at its next check
}

void ADMgr::HandleRewardedOnAdOpening() { Log::Info("HandleRewardedOnAdOpening Event Received!!"); }

void ADMgr::HandleRewardedOnAdFailedToShow(const std::string& message) {
    Log::Info("HandleRewardedOnAdFailedToShow Event Received with message : " + message);
    // The loading sequence has already finished after Show, so this handler has to end the request
    // itself.
    EndRewardRequest("the rewarded ad failed to show");
}

void ADMgr::HandleRewardedOnUserEarnedReward(const platform::Reward& reward) {
    // Delivering clears _callUI, which keeps the close of a fully watched ad from also being
    // reported as stopped early.
    if (_callUI) DeliverRewardResult(DEFINE::UI_MESSAGE_AD_REWARDAD);
    Log::Info("HandleRewardedOnUserEarnedReward Event Received for " + FormatAmount(reward.amount) + " " +
              reward.type);
}

void ADMgr::HandleRewardedOnAdClosed() {
    // A caller still set at this point has had no reward delivered, so the close counts as
    // stopping early.
    if (_callUI) DeliverRewardResult(DEFINE::UI_MESSAGE_AD_REWARDAD_STOP);
    Log::Info("HandleRewardedOnAdClosed Event Received!!");
}

// ---- interstitial ----

void ADMgr::RequestInterstitialAd() { StartSequence(CoInterstitialAd()); }

// Each call runs its own sequence and no handle is kept, so requests may overlap and a newer one
// does not stop an older wait.
platform::Sequence ADMgr::CoInterstitialAd() {
    std::shared_ptr<platform::InterstitialAd> ad = platform::Ads::Service().CreateInterstitialAd(adUnitId);
    _interstitialAd = ad;
    if (!ad) co_return;
    ad->OnAdLoaded.Add([this] { HandleInterstitialOnAdLoaded(); });
    ad->OnAdFailedToLoad.Add([this](const std::string& m) { HandleInterstitialOnAdFailedToLoad(m); });
    ad->OnAdOpening.Add([this] { HandleInterstitialOnAdOpening(); });
    ad->OnAdClosed.Add([this] { HandleInterstitialOnAdClosed(); });
    ad->Load(AdRequest{});
    // This request's own advertisement: a later request makes a new one. It
    // is given up after the same time as a rewarded load.
    const double deadline = platform::Time::time() + kRewardLoadTimeout;
    // The sequence holds only a weak pointer while waiting, leaving _interstitialAd as the owner
    // on this side. If a later request replaces that member and nothing else holds the old ad,
    // lock() gives null and the wait ends.
    std::weak_ptr<platform::InterstitialAd> weak = ad;
    ad.reset();
    // A named awaiter, not a temporary: GCC 12 runs the destructor of a
    // lambda temporary in a co_await operand twice, so this lambda's copy of
    // the weak pointer would drop its weak count twice and free the
    // advertisement's control block while the ad service still points at it.
    platform::WaitUntil loadedOrGone([weak, deadline] {
        auto a = weak.lock();
        // A failed load is not watched for here; such a request waits until the deadline.
        return !a || a->IsLoaded() || platform::Time::time() >= deadline - 1e-9;
    });
    co_await loadedOrGone;
    // The wait also ends for a lost ad or a timeout, so both conditions are tested again; in those
    // cases the request ends silently.
    if (auto a = weak.lock(); a && a->IsLoaded()) a->Show();
}

void ADMgr::HandleInterstitialOnAdLoaded() { Log::Info("HandleInterstitialOnAdLoaded Event Received!!"); }
void ADMgr::HandleInterstitialOnAdFailedToLoad(const std::string& message) {
    Log::Info("HandleInterstitialOnAdFailedToLoad Event Received with message : " + message);
}
void ADMgr::HandleInterstitialOnAdOpening() { Log::Info("HandleInterstitialOnAdOpening Event Received!!"); }
void ADMgr::HandleInterstitialOnAdClosed() { Log::Info("HandleInterstitialOnAdClosed Event Received!!"); }

}  // namespace Framework
