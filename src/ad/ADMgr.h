#pragma once
// The advertising manager: the banner at the top of the screen, rewarded
// advertisements a popup asks for, and interstitials, over the platform's ad
// service. It turns the service's events into UI messages: the popup that
// asked for a rewarded advertisement passes UI_MESSAGE_AD_REWARDAD (watched to
// the end) or UI_MESSAGE_AD_REWARDAD_STOP (closed early) on to its parent, and
// is then closed (the asker itself, whatever opened above it meanwhile). The
// receivers grant the rewards.
//
// A rewarded request that cannot end that way (the advertisement fails to
// load or to show, or has not loaded after kRewardLoadTimeout seconds) ends
// with a log line and calls the requester's onUnavailable hook, so the popup
// can take clicks again; see src/ad/README.md.
#include <functional>
#include <memory>
#include <string>

#include "app/MonoSingleton.h"
#include "platform/core/Sequence.h"
#include "platform/services/Ads.h"

namespace Framework {

namespace UI {
class UIBase;
}

class ADMgr : public MonoSingleton<ADMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.ADMgr";
    // Game-clock seconds a rewarded (or interstitial) load may take.
    static constexpr float kRewardLoadTimeout = 15;

    ADMgr();

    bool Initialize(const Ref<Transform>& refParent) override;
    void Terminate() override;

    void Start() override;
    // Delivers the ad service's events, on the main thread, once a frame.
    void Update() override;

    // The demonstration ads speak the player's language.
    void ApplyHouseAdTexts();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    // onUnavailable runs when the request ends without a result (see above),
    // only while callUI still exists.
    void RequestRewardAd(const Ref<UI::UIBase>& callUI, std::function<void()> onUnavailable = {});
    void RequestInterstitialAd();

    // Event handlers, registered in this order.
    void HandleBannerOnAdLoaded();
    void HandleBannerOnAdFailedToLoad(const std::string& message);
    void HandleBannerOnAdOpening();
    void HandleBannerOnAdClosed();
    void HandleBannerOnAdPaid(const platform::AdValue& value);
    void HandleRewardedOnAdLoaded();
    void HandleRewardedOnAdFailedToLoad(const std::string& message);
    void HandleRewardedOnAdOpening();
    void HandleRewardedOnAdFailedToShow(const std::string& message);
    void HandleRewardedOnUserEarnedReward(const platform::Reward& reward);
    void HandleRewardedOnAdClosed();
    void HandleInterstitialOnAdLoaded();
    void HandleInterstitialOnAdFailedToLoad(const std::string& message);
    void HandleInterstitialOnAdOpening();
    void HandleInterstitialOnAdClosed();

    const std::shared_ptr<platform::BannerView>& bannerView() const { return _bannerView; }
    const std::shared_ptr<platform::RewardedAd>& rewardedAd() const { return _rewardedAd; }
    Ref<UI::UIBase> callUI() const { return _callUI; }
    // A rewarded request is waiting for its advertisement's end.
    bool rewardPending() const { return _rewardPending; }

    std::string adUnitId;    // interstitial
    std::string adBannerID;
    std::string adRewardID;

private:
    platform::Sequence CoRequestRewardAd();
    platform::Sequence CoInterstitialAd();
    // Hands a rewarded result to the waiting screen and closes that popup.
    void DeliverRewardResult(int message);
    void EndRewardRequest(const std::string& reason);

    std::shared_ptr<platform::BannerView> _bannerView;
    std::shared_ptr<platform::RewardedAd> _rewardedAd;
    std::shared_ptr<platform::InterstitialAd> _interstitialAd;
    Ref<UI::UIBase> _callUI;
    std::function<void()> _onRewardUnavailable;
    platform::SequenceHandle _rewardSequence;
    bool _rewardPending = false;
    bool _rewardLoadFailed = false;
};

}  // namespace Framework
