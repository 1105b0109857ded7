#pragma once
// Advertising: banners, rewarded and interstitial advertisements behind the
// interface a phone build's ad network wrapper implements as well.
//
// Every event reaches the game on the main thread: implementations queue
// what they raise (from any thread) and deliver it when the game calls
// AdService::Pump(), once per frame.
//
// The desktop has no ad network, so it runs HouseAds, our own house ads: a
// banner strip at the top of the view that says plainly that it is a demo,
// and full-screen overlays for rewarded and interstitial advertisements.
// Loads take a short moment of game clock. Headless runs cannot click, so
// they run HeadlessHouseAds (services/headless/), whose outcomes are
// scripted (SetNextRewardedOutcome); unscripted, a headless rewarded
// advertisement is watched to the end.
//
// What each platform's house service does with a full-screen advertisement
// nobody has scripted:
// - desktop and browser: it stays up until the player closes it (its close
//   button, its main button once shown, Enter, the back key);
// - headless: nobody can click, so a rewarded advertisement runs its
//   countdown and counts as watched, an interstitial closes after
//   kInterstitialHeadlessSeconds.
#include <SDL.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Engine;
class InputState;
class Label;
class Texture;

// Targeting of a load; the game always loads with the default settings.
struct AdRequest {};

enum class AdPosition { Top, Bottom };

// A banner's size in density-independent units.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

// A revenue report.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    double amount = 0;
    std::string type;
};

enum class AdFormat { Banner, Rewarded, Interstitial };

// An event of an advertisement: handlers run in the order they were added.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Raise(const Args&... args) const {
        // A handler may add handlers or drop the advertisement.
        std::vector<Handler> copy = handlers_;
        for (auto& h : copy)
            if (h) h(args...);
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // No more drawing and no more events; the object may still be called.
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;  // the network's error message
    AdEvent<> OnAdOpening;                  // the player opened the banner
    AdEvent<> OnAdClosed;                   // and came back
    AdEvent<AdValue> OnAdPaid;
};

// What rewarded and interstitial advertisements share: a full-screen
// advertisement that is loaded, then shown once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    // Every load replaces what an earlier load brought.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Showing uses up the loaded advertisement.
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
};

class RewardedAd : public FullScreenAd {
public:
    AdEvent<std::string> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;  // before OnAdClosed
};

class InterstitialAd : public FullScreenAd {};

// Events waiting for the main thread. Post may be called from any thread;
// Deliver runs them, in the order posted, on the thread that calls it. An
// event aimed at an object that is gone by then is dropped.
class AdEventQueue {
public:
    void Post(std::weak_ptr<const void> target, std::function<void()> event);
    // An event with no object behind it (the initialisation report).
    void Post(std::function<void()> event);
    // Also delivers what the delivered events post, up to a few rounds.
    void Deliver();
    size_t Pending() const;

private:
    struct Item {
        bool targeted = false;
        std::weak_ptr<const void> target;
        std::function<void()> event;
    };
    mutable std::mutex mutex_;
    std::deque<Item> items_;
};

class AdService {
public:
    virtual ~AdService() = default;
    // Starts the network; onComplete arrives as an event.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Null when the network cannot make one.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    // Once per frame on the main thread: advances the service and delivers
    // the queued events.
    virtual void Pump() = 0;
};

// How a headless (or scripted) rewarded advertisement ends.
enum class RewardedOutcome { Watched, ClosedEarly, FailToLoad, FailToShow };

class HouseAdObject;

// What the house advertisements say. The defaults are English; the game
// hands over its own texts in the player's language.
struct HouseAdTexts {
    std::string bannerTitle = "Demo ad \u2014 Vosket house ad";
    std::string bannerLine = "A demonstration advertisement";
    std::string tag = "AD";
    std::string rewardedBody =
        "A demonstration advertisement made by Vosket. No ad network is involved: "
        "sit by the fire for a moment and your reward is yours.";
    std::string interstitialBody = "A demonstration advertisement made by Vosket. No ad network is involved.";
    std::string countdown = "Reward in {0} s";  // {0}: whole seconds left
    std::string rewardEarned = "Reward earned!";
    std::string backToFire = "Back to the fire!";
    std::string closeWarning = "Closing now gives no reward";
    std::string close = "Close";
};

class HouseAds : public AdService, public std::enable_shared_from_this<HouseAds> {
public:
    // Game-clock seconds.
    static constexpr double kDefaultLoadSeconds = 0.5;
    static constexpr double kRewardedCountdown = 5;
    static constexpr double kInterstitialHeadlessSeconds = 3;
    // The view in reference units (origin bottom-left, y up).
    static constexpr Vec2 kView{1080, 1920};
    static constexpr Rect kBannerRect{0, 1770, 1080, 150};
    static constexpr Rect kCloseRect{900, 1730, 140, 140};   // the corner close button
    static constexpr Rect kMainButtonRect{290, 560, 500, 150};  // "Close" once watched
    // What a watched house advertisement pays.
    static constexpr double kRewardAmount = 1;
    static constexpr const char* kRewardType = "Reward";

    HouseAds();
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    void Pump() override;

    // Decides how the pending rewarded advertisement ends (the one on screen
    // or being loaded), else the next one. Watched and ClosedEarly end one on
    // screen at the next pump; FailToLoad and FailToShow apply to the next
    // load or show.
    void SetNextRewardedOutcome(RewardedOutcome outcome);
    // The next load of this format fails with message.
    void FailNextLoad(AdFormat format, std::string message = "No fill");
    void SetLoadSeconds(double seconds) { loadSeconds_ = seconds; }
    bool initialized() const { return initialized_; }
    // Replaces what the banner and the overlays say (an empty text keeps the
    // default).
    void SetTexts(const HouseAdTexts& texts);
    const HouseAdTexts& texts() const { return texts_; }

    // The full-screen advertisement on screen.
    enum class Overlay { None, Rewarded, Interstitial };
    Overlay overlay() const { return overlay_ ? overlay_->format : Overlay::None; }
    // Seconds of the rewarded countdown still to run (0 when done or none).
    double CountdownLeft() const;
    // A banner is loaded and shown.
    bool BannerOnScreen() const;
    // The overlay's corner close button, as a click on it: a rewarded
    // advertisement whose countdown has not run out closes without a reward.
    void PressClose();

    // While an overlay is up it takes the frame's input before the game
    // reads it: a press on its buttons (or the back key) acts, and nothing
    // reaches the game. Runs at frame start, before input is read.
    void TakeInput(InputState& input);
    void Draw(SDL_Renderer* target);
    // The labels the last drawn frame showed, with their boxes in view units
    // and the view's pixels per unit (so a check can see that they fit).
    struct ShownLabel {
        Label* label = nullptr;
        Rect rect;
        float pixelScale = 1;
    };
    const std::vector<ShownLabel>& shownLabels() const { return shown_; }
    // Drops textures and text held for drawing (before the renderer goes).
    void ReleaseGraphics();

    // Internal, for the advertisement objects.
    void Post(std::weak_ptr<const void> target, std::function<void()> event) {
        queue_.Post(std::move(target), std::move(event));
    }
    double loadSeconds() const { return loadSeconds_; }
    bool TakeLoadFailure(AdFormat format, std::string& message);
    // Opens the overlay; finish(watched) posts its closing events.
    bool OpenOverlay(Overlay format, std::weak_ptr<const void> owner, std::function<void(bool watched)> finish,
                     std::string& whyNot);

protected:
    // Each pump, for an overlay that is up, neither scripted nor gone with
    // its owner: the player answers it here, so nothing happens.
    virtual void Unanswered(double now) { (void)now; }
    void CloseOverlay(bool watched);
    bool CountdownDone() const;
    // Game-clock time the overlay up came on screen.
    double overlayShownAt() const { return overlay_ ? overlay_->shownAt : 0; }

private:
    struct OverlayState {
        Overlay format = Overlay::None;
        double shownAt = 0;
        std::weak_ptr<const void> owner;
        std::function<void(bool)> finish;
        std::optional<RewardedOutcome> resolve;  // scripted end, applied at the next pump
    };
    struct Graphics;
    void Track(std::weak_ptr<HouseAdObject> object);
    Graphics& graphics();

    AdEventQueue queue_;
    std::thread::id mainThread_;
    std::vector<std::weak_ptr<HouseAdObject>> objects_;
    std::optional<OverlayState> overlay_;
    std::optional<RewardedOutcome> scripted_;
    std::array<std::optional<std::string>, 3> failNextLoad_;
    double loadSeconds_ = kDefaultLoadSeconds;
    HouseAdTexts texts_;
    std::vector<ShownLabel> shown_;
    bool initialized_ = false;
    bool warnedThread_ = false;
    std::unique_ptr<Graphics> graphics_;
    int bannerDrawer_ = 0, overlayDrawer_ = 0;
};

// The house ads of a headless run: nobody can click (see above).
class HeadlessHouseAds final : public HouseAds {
protected:
    void Unanswered(double now) override;
};

// The service the game uses: house ads unless another was installed.
namespace Ads {
// A fresh house service: the headless one in a headless run.
std::shared_ptr<HouseAds> MakeHouseAds();
AdService& Service();
// Replaces the service (null: a fresh house service). Advertisements made
// by the old one stop receiving events.
void Install(std::shared_ptr<AdService> service);
// The house service when it is the one in use.
std::shared_ptr<HouseAds> House();
// Scripted outcome of the pending or next rewarded advertisement (house
// ads only; logs and does nothing otherwise).
void SetNextRewardedOutcome(RewardedOutcome outcome);
// Routes the frame's input to the overlays and releases their graphics at
// shutdown. Call once after the engine's other frame-start hooks.
void AttachToEngine(Engine& engine);
}  // namespace Ads

}  // namespace platform
