/*
 * Runs banner, rewarded and interstitial advertisements that the program draws itself, where a
 * load is only a timer and a show is a picture with a close button. Callers hold the ad objects,
 * and the service keeps weak references to them and at most one open overlay. Pump ticks the live
 * objects, settles the overlay and then delivers the queued events, so ad callbacks run from Pump
 * and not inside Load or Show. Drawing comes in through two renderer drawers, and input through a
 * hook at the start of the frame that takes everything while an overlay is open. The Ads functions
 * at the end keep the one service in use and release it at engine shutdown.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/media/SoftTarget.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Camera.h"
#include "platform/media/Renderer.h"
#include "platform/media/Texture.h"
#include "platform/resources/Assets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace platform {

// ---- event queue ----

void AdEventQueue::Post(std::weak_ptr<const void> target, std::function<void()> event) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The true flag binds the event to its target: Deliver drops it if the target has died by
    // then.
    items_.push_back({true, std::move(target), std::move(event)});
}

void AdEventQueue::Post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty weak pointer locks to null just like an expired one, so the false flag is what lets
    // Deliver run an event without a target.
    items_.push_back({false, {}, std::move(event)});
}

// A snapshot only: another thread may post right after, and events Deliver has already taken out
// in its batch are not counted.
size_t AdEventQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

// Runs events in the order they were posted. An event that posts itself again runs eight times
// here, once a round, and its next copy waits in the queue for the next call.
void AdEventQueue::Deliver() {
    // Handlers may post again (a failed show right after a show); those go
    // out in the same frame, but a loop of them cannot stall it.
    for (int round = 0; round < 8; ++round) {
        // The queue is swapped out under the lock and run without it. A handler that posts would
        // otherwise lock a mutex its own thread already holds.
        std::deque<Item> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(items_);
        }
        if (batch.empty()) return;
        for (Item& item : batch) {
            // Keeps the target alive while its event runs. Events capture a bare this, and a
            // handler may drop the last outside reference to the ad.
            std::shared_ptr<const void> keep = item.target.lock();
            if (item.targeted && !keep) continue;
            if (item.event) item.event();
        }
    }
}

// ---- house advertisement objects ----

// What the house service ticks each pump: a load in flight.
class HouseAdObject {
public:
    HouseAdObject(std::weak_ptr<HouseAds> house, AdFormat format) : house_(std::move(house)), format_(format) {}
    virtual ~HouseAdObject() = default;

    // Ends a load whose time has come, then gives the subclass its turn. A load begun at 10.0 that
    // takes 0.5 seconds ends on the first tick at or after 10.5; the tiny tolerance absorbs
    // rounding in that sum.
    void Tick(double now) {
        if (loading_ && now >= loadDoneAt_ - 1e-9) {
            loading_ = false;
            std::string message;
            auto house = house_.lock();
            // The scripted failure is taken when a load ends, not when it starts, so one set while
            // a load is in flight still hits that load.
            if (house && house->TakeLoadFailure(format_, message)) {
                Post([this, message] { LoadFailed(message); });
            } else {
                loaded_ = true;
                Post([this] { Loaded(); });
            }
        }
        OnTick();
    }
    // Must be set before the first event is posted: events are posted against this pointer, and an
    // empty one would count as a dead target.
    void SetLife(std::weak_ptr<const void> life) { life_ = std::move(life); }

protected:
    // Starting again during a load restarts the timer, and starting with an ad ready gives that ad
    // up. Either way one result is reported per finished timer.
    void StartLoad() {
        auto house = house_.lock();
        loading_ = true;
        loaded_ = false;
        loadDoneAt_ = Time::time() + (house ? house->loadSeconds() : HouseAds::kDefaultLoadSeconds);
    }
    void Post(std::function<void()> event) {
        if (auto house = house_.lock()) house->Post(life_, std::move(event));
    }
    virtual void Loaded() = 0;
    virtual void LoadFailed(const std::string& message) = 0;
    virtual void OnTick() {}

    std::weak_ptr<HouseAds> house_;
    std::weak_ptr<const void> life_;
    AdFormat format_;
    bool loading_ = false;
    bool loaded_ = false;
    double loadDoneAt_ = 0;
};

namespace {

class HouseBanner final : public BannerView, public HouseAdObject {
public:
    HouseBanner(std::weak_ptr<HouseAds> house, AdPosition position)
        : HouseAdObject(std::move(house), AdFormat::Banner), position_(position) {}

    // Leaves visible_ alone, so a banner hidden before or during the load stays hidden when the
    // load ends. Clearing paid_ lets the new load report its revenue once more.
    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        StartLoad();
        paid_ = false;
    }
    // A banner shows itself once loaded unless it was hidden.
    void Show() override { visible_ = !destroyed_; }
    void Hide() override { visible_ = false; }
    // Final: afterwards LoadAd returns at once and Show leaves the banner invisible. Clearing
    // loading_ also stops a load in flight from ending later.
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
        loading_ = loaded_ = false;
    }
    bool OnScreen() const { return loaded_ && visible_ && !destroyed_; }
    AdPosition position() const { return position_; }

protected:
    void Loaded() override {
        // Tested again at delivery, because Destroy may be called after the event was queued.
        if (!destroyed_) OnAdLoaded.Raise();
    }
    void LoadFailed(const std::string& message) override {
        if (!destroyed_) OnAdFailedToLoad.Raise(message);
    }
    // Each load reports its (zero) revenue when it is first on screen.
    void OnTick() override {
        // Runs in the same tick that ends a load, after Loaded was posted, so a visible banner
        // reports loaded first and paid second. A hidden one reports paid on the first tick after
        // Show.
        if (!OnScreen() || paid_) return;
        paid_ = true;
        Post([this] {
            if (!destroyed_) OnAdPaid.Raise(AdValue{0, "USD"});
        });
    }

private:
    AdPosition position_;
    bool visible_ = true;
    bool destroyed_ = false;
    bool paid_ = false;
};

// Shared by the two full-screen formats.
template <class Base>
class HouseFullScreen : public Base, public HouseAdObject {
public:
    HouseFullScreen(std::weak_ptr<HouseAds> house, AdFormat format, HouseAds::Overlay overlay)
        : HouseAdObject(std::move(house), format), overlay_(overlay) {}

    void Load(const AdRequest&) override { StartLoad(); }
    bool IsLoaded() const override { return loaded_; }
    // Each outcome is posted, so the caller has returned from Show before it hears of opening or
    // failure.
    void Show() override {
        auto house = house_.lock();
        if (!house) return;
        std::string why;
        if (!loaded_) {
            why = "The ad is not loaded yet.";
        } else {
            loaded_ = false;  // a show uses the loaded ad up, also one that fails
            // The callback holds a bare this; CloseOverlay calls it only while life_ has not
            // expired. An empty why afterwards means the overlay opened, so each refusal in
            // OpenOverlay has to fill it in.
            house->OpenOverlay(overlay_, life_, [this](bool watched) { Finish(watched); }, why);
        }
        if (!why.empty()) {
            Post([this, why] { ShowFailed(why); });
            return;
        }
        Post([this] { this->OnAdOpening.Raise(); });
    }

protected:
    void Loaded() override { this->OnAdLoaded.Raise(); }
    void LoadFailed(const std::string& message) override { this->OnAdFailedToLoad.Raise(message); }
    virtual void ShowFailed(const std::string& why) = 0;
    virtual void Finish(bool watched) = 0;

    HouseAds::Overlay overlay_;
};

class HouseRewarded final : public HouseFullScreen<RewardedAd> {
public:
    explicit HouseRewarded(std::weak_ptr<HouseAds> house)
        : HouseFullScreen(std::move(house), AdFormat::Rewarded, HouseAds::Overlay::Rewarded) {}

protected:
    void ShowFailed(const std::string& why) override { OnAdFailedToShow.Raise(why); }
    // The reward is queued before the close, so a listener that settles up on closing already
    // knows whether a reward was earned. Closing early sends the close alone.
    void Finish(bool watched) override {
        if (watched) Post([this] { OnUserEarnedReward.Raise(Reward{HouseAds::kRewardAmount, HouseAds::kRewardType}); });
        Post([this] { OnAdClosed.Raise(); });
    }
};

class HouseInterstitial final : public HouseFullScreen<InterstitialAd> {
public:
    explicit HouseInterstitial(std::weak_ptr<HouseAds> house)
        : HouseFullScreen(std::move(house), AdFormat::Interstitial, HouseAds::Overlay::Interstitial) {}

protected:
    // Interstitials have no show failure event; the failure is only logged.
    void ShowFailed(const std::string& why) override { Log::Info("House interstitial not shown : " + why); }
    void Finish(bool) override {
        Post([this] { OnAdClosed.Raise(); });
    }
};

// Life can only be set once a shared pointer exists, hence after construction and not in the
// constructor. The list keeps a weak reference, so the caller's pointer decides how long the ad
// lives.
template <class T, class... Args>
std::shared_ptr<T> MakeTracked(std::vector<std::weak_ptr<HouseAdObject>>& list, Args&&... args) {
    auto obj = std::make_shared<T>(std::forward<Args>(args)...);
    obj->SetLife(std::weak_ptr<const void>(obj));
    list.push_back(obj);
    return obj;
}

constexpr int kBannerLayer = 900;   // above every canvas
constexpr int kOverlayLayer = 1000;  // above everything

// The 9:16 view inside the main camera's viewport (or the whole screen).
struct ViewMap {
    float scale = 1;
    Vec2 origin;  // screen pixels of the view's lower-left corner, origin bottom-left
    Affine2D ToTarget() const {
        // The view counts y upwards and the render target downwards, so y is flipped. With scale
        // 1, origin 0 and a screen 1920 high, view height 720 lands on target row 1200.
        float h = static_cast<float>(Screen::height());
        return {scale, 0, 0, -scale, origin.x, h - origin.y};
    }
    // The inverse of scale and origin without the flip, as input positions are taken to count y
    // from the bottom like the view.
    Vec2 FromScreen(Vec2 p) const { return {(p.x - origin.x) / scale, (p.y - origin.y) / scale}; }
};

ViewMap CurrentView() {
    Rect vp{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (Ref<Camera> cam = Camera::main()) vp = cam->PixelRect();
    ViewMap m;
    // The smaller ratio makes the whole view fit, and the next line centres it: a view 540 pixels
    // wide in a 960 pixel viewport gets 210 on each side. The lower bound keeps FromScreen from
    // dividing by zero when the viewport has no size.
    m.scale = std::max(1e-3f, std::min(vp.w / HouseAds::kView.x, vp.h / HouseAds::kView.y));
    m.origin = {vp.x + (vp.w - HouseAds::kView.x * m.scale) / 2, vp.y + (vp.h - HouseAds::kView.y * m.scale) / 2};
    return m;
}

// The countdown line: "{0}" in the text becomes the seconds left.
std::string CountdownText(std::string format, int seconds) {
    const std::string value = std::to_string(seconds);
    // The search goes on behind the inserted number, so each placeholder is replaced once: "{0} /
    // {0}" with 7 gives "7 / 7". A text without a placeholder comes back unchanged.
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

constexpr Color kCream{1.0f, 0.953f, 0.863f, 1};
constexpr Color kGold{1.0f, 0.824f, 0.478f, 1};
constexpr Color kEmber{1.0f, 0.604f, 0.235f, 1};
constexpr Color kInk{0.106f, 0.078f, 0.2f, 1};

}  // namespace

// ---- drawing ----

struct HouseAds::Graphics {
    bool loaded = false;
    std::shared_ptr<Texture> panel, button, roundButton, iconAd, iconClose;
    Label bannerTitle, bannerLine, bannerTag;
    Label title, body, countdown, hint, buttonText;

    void Load() {
        if (loaded) return;
        // Set before loading, so missing art is warned about once and not tried again on each
        // frame. Only ReleaseGraphics, which drops the whole object, leads to another attempt.
        loaded = true;
        auto tex = [](const char* path) {
            auto t = Assets::Main().LoadTexture(path);
            if (!t) Log::Warning(std::string("House ads art missing : ") + path);
            return t;
        };
        panel = tex("Textures/UI/panel");
        button = tex("Textures/UI/button");
        roundButton = tex("Textures/UI/round_button");
        iconAd = tex("Textures/Icon/icon_ad");
        iconClose = tex("Textures/Icon/icon_close");
        Style(bannerTitle, 46, true, TextAnchor::MiddleLeft, kCream);
        Style(bannerLine, 30, false, TextAnchor::MiddleLeft, kCream);
        Style(bannerTag, 30, true, TextAnchor::MiddleCenter, kInk);
        // Has to follow Style, which gives each label a shadow.
        bannerTag.shadowColor = Color::Clear();
        Style(title, 56, true, TextAnchor::MiddleCenter, kCream);
        Style(body, 40, false, TextAnchor::UpperCenter, kCream);
        Style(countdown, 64, true, TextAnchor::MiddleCenter, kGold);
        Style(hint, 32, false, TextAnchor::MiddleCenter, kCream);
        Style(buttonText, 52, true, TextAnchor::MiddleCenter, kCream);
    }
    // The floor of 20 wins for the small sizes: 30 would shrink to 18 and 32 to 19.2, while 46 may
    // go down to 27.6.
    static void Style(Label& l, float size, bool bold, TextAnchor align, Color color) {
        l.style.fontSize = size;
        l.style.bold = bold;
        l.style.alignment = align;
        l.style.wrap = true;
        l.style.bestFit = true;
        // Never smaller than 20 units: the overlay must stay readable on a phone.
        l.style.minSize = std::max(20.0f, size * 0.6f);
        l.color = color;
        l.style.outline = 0;
        l.shadowColor = {0, 0, 0, 0.45f};
    }
};

namespace {

// Notes what was drawn, with its scale, in shown. The entry points at the label itself, so the
// list must not outlive the Graphics that owns it.
void DrawLabel(DrawContext& ctx, Label& label, Rect rect, std::vector<HouseAds::ShownLabel>& shown) {
    ctx.localRect = rect;
    label.Draw(ctx);
    shown.push_back({&label, rect, ctx.toScreen.UnitScale()});
}

// Without its texture a panel becomes a flat rectangle, so the text on it still has a background;
// DrawIcon just leaves a missing icon out.
void DrawPanel(const DrawContext& ctx, const std::shared_ptr<Texture>& tex, Rect rect, float border, Color fallback) {
    if (tex) ctx.DrawNineSlice(*tex, rect, border, border, border, border, 1, Color::White());
    else ctx.FillRect(rect, fallback);
}

void DrawIcon(const DrawContext& ctx, const std::shared_ptr<Texture>& tex, Rect rect) {
    if (tex) ctx.DrawTexture(*tex, {}, rect, Color::White());
}

}  // namespace

HouseAds::Graphics& HouseAds::graphics() {
    if (!graphics_) graphics_ = std::make_unique<Graphics>();
    graphics_->Load();
    return *graphics_;
}

void HouseAds::ReleaseGraphics() {
    // Cleared first, as its entries point at labels inside graphics_. The next Draw with something
    // to show loads the art again.
    shown_.clear();
    graphics_.reset();
}

void HouseAds::SetTexts(const HouseAdTexts& texts) {
    const HouseAdTexts defaults;
    // An empty field takes the built-in default, not the text set earlier, so a call replaces the
    // whole set.
    auto pick = [](const std::string& given, const std::string& fallback) { return given.empty() ? fallback : given; };
    texts_.bannerTitle = pick(texts.bannerTitle, defaults.bannerTitle);
    texts_.bannerLine = pick(texts.bannerLine, defaults.bannerLine);
    texts_.tag = pick(texts.tag, defaults.tag);
    texts_.rewardedBody = pick(texts.rewardedBody, defaults.rewardedBody);
    texts_.interstitialBody = pick(texts.interstitialBody, defaults.interstitialBody);
    texts_.countdown = pick(texts.countdown, defaults.countdown);
    texts_.rewardEarned = pick(texts.rewardEarned, defaults.rewardEarned);
    texts_.backToFire = pick(texts.backToFire, defaults.backToFire);
    texts_.closeWarning = pick(texts.closeWarning, defaults.closeWarning);
    texts_.close = pick(texts.close, defaults.close);
}

// Shared by both drawers. Coordinates are in view units with y upwards; shown_ is rebuilt on each
// call that has a target.
void HouseAds::Draw(SDL_Renderer* target) {
    if (!target) return;
    shown_.clear();
    bool banner = BannerOnScreen();
    if (!banner && !overlay_) return;
    Graphics& g = graphics();
    DrawContext ctx;
    ctx.target = target;
    ctx.toScreen = CurrentView().ToTarget();

    // An open overlay replaces the banner instead of being drawn over it.
    if (banner && !overlay_) {
        const Rect r = kBannerRect;
        DrawPanel(ctx, g.panel, r, 48, {0.17f, 0.15f, 0.32f, 0.95f});
        DrawIcon(ctx, g.iconAd, {r.x + 24, r.y + 15, 120, 120});
        g.bannerTitle.SetText(texts_.bannerTitle);
        g.bannerLine.SetText(texts_.bannerLine);
        g.bannerTag.SetText(texts_.tag);
        DrawLabel(ctx, g.bannerTitle, {r.x + 165, r.y + 66, 680, 64}, shown_);
        DrawLabel(ctx, g.bannerLine, {r.x + 165, r.y + 22, 680, 44}, shown_);
        // Wide enough for the longest word for an ad (Реклама, Quảng cáo) at its size.
        const Rect tag{r.x + r.w - 214, r.y + 52, 184, 48};
        ctx.FillRect(tag, kGold);
        DrawLabel(ctx, g.bannerTag, tag, shown_);
    }
    if (!overlay_) return;

    // Everything under the overlay is dimmed to the night colour, bars too.
    SoftTarget::BeforeSdlDraw(target);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target, 13, 16, 48, 240);
    // A null rectangle fills the whole target, so the bars outside the fitted view are dimmed as
    // well.
    SDL_RenderFillRect(target, nullptr);

    const bool rewarded = overlay_->format == Overlay::Rewarded;
    // CountdownDone looks at the time alone, so the format is tested first: an interstitial can be
    // closed from the start.
    const bool done = !rewarded || CountdownDone();
    const Rect panel{90, 470, 900, 1110};
    DrawPanel(ctx, g.panel, panel, 48, {0.17f, 0.15f, 0.32f, 0.95f});
    DrawIcon(ctx, g.iconAd, {540 - 130, 1280, 260, 260});
    g.title.SetText(texts_.bannerTitle);
    // Two lines tall: a long title sets as two balanced lines at its size.
    DrawLabel(ctx, g.title, {130, 1122, 820, 160}, shown_);
    g.body.SetText(rewarded ? texts_.rewardedBody : texts_.interstitialBody);
    DrawLabel(ctx, g.body, {150, 900, 780, 220}, shown_);

    if (!rewarded) {
        g.countdown.SetText(texts_.backToFire);
        DrawLabel(ctx, g.countdown, {130, 740, 820, 130}, shown_);
    } else {
        double left = CountdownLeft();
        // Rounded up, so 4.2 seconds left reads 5 and the count does not reach 0 before the end.
        // The small subtraction keeps 4.0000001 from reading 5.
        g.countdown.SetText(done ? texts_.rewardEarned
                                 : CountdownText(texts_.countdown, static_cast<int>(std::ceil(left - 1e-6))));
        DrawLabel(ctx, g.countdown, {130, 760, 820, 110}, shown_);
        // The bar fills as the countdown runs.
        const Rect bar{190, 720, 700, 26};
        ctx.FillRect(bar, {0.05f, 0.04f, 0.12f, 0.85f});
        // The elapsed share: with a quarter of the countdown left f is 0.75 and the bar is 525 of
        // 700 units wide.
        float f = static_cast<float>(std::clamp(1.0 - left / kRewardedCountdown, 0.0, 1.0));
        if (f > 0) ctx.FillRect({bar.x, bar.y, bar.w * f, bar.h}, kEmber);
    }
    // The same condition as mainButton in TakeInput. Keep the two in step, or presses would count
    // on a button that is not drawn.
    if (done) {
        g.buttonText.SetText(texts_.close);
        DrawPanel(ctx, g.button, kMainButtonRect, 40, kEmber);
        DrawLabel(ctx, g.buttonText, {kMainButtonRect.x, kMainButtonRect.y + 16, kMainButtonRect.w,
                                      kMainButtonRect.h - 24}, shown_);
    } else {
        g.hint.SetText(texts_.closeWarning);
        DrawLabel(ctx, g.hint, {130, 600, 820, 70}, shown_);
    }
    if (g.roundButton) ctx.DrawTexture(*g.roundButton, {}, kCloseRect, Color::White());
    else ctx.FillRect(kCloseRect, {0.17f, 0.15f, 0.32f, 1});
    // The corner button is drawn during the countdown too; pressing it then closes the ad without
    // a reward.
    DrawIcon(ctx, g.iconClose, {kCloseRect.x + 30, kCloseRect.y + 30, kCloseRect.w - 60, kCloseRect.h - 60});
}

// ---- the house service ----

HouseAds::HouseAds() : mainThread_(std::this_thread::get_id()) {
    // Both drawers capture this, so the destructor must remove them. Their conditions exclude each
    // other: one of them at most draws in a frame.
    bannerDrawer_ = Renderer::Main().AddDrawer(kBannerLayer, [this](SDL_Renderer* t) {
        if (BannerOnScreen() && !overlay_) Draw(t);
    });
    overlayDrawer_ = Renderer::Main().AddDrawer(kOverlayLayer, [this](SDL_Renderer* t) {
        if (overlay_) Draw(t);
    });
}

HouseAds::~HouseAds() {
    Renderer::Main().RemoveDrawer(bannerDrawer_);
    Renderer::Main().RemoveDrawer(overlayDrawer_);
}

// The callback is queued even though nothing has to be set up, so it runs from a later Deliver and
// not inside this call.
void HouseAds::Initialize(std::function<void()> onComplete) {
    initialized_ = true;
    if (onComplete) queue_.Post(std::move(onComplete));
}

void HouseAds::Track(std::weak_ptr<HouseAdObject> object) { objects_.push_back(std::move(object)); }

// Returns null for an empty unit id; otherwise the id is not used. As in the other two factories,
// weak_from_this needs the service to be owned by a shared pointer, or the ad has no house to post
// through.
std::shared_ptr<BannerView> HouseAds::CreateBannerView(const std::string& unitId, AdSize, AdPosition position) {
    if (unitId.empty()) {
        Log::Warning("House ads: a banner needs an ad unit id");
        return nullptr;
    }
    return MakeTracked<HouseBanner>(objects_, weak_from_this(), position);
}

std::shared_ptr<RewardedAd> HouseAds::CreateRewardedAd(const std::string& unitId) {
    if (unitId.empty()) {
        Log::Warning("House ads: a rewarded ad needs an ad unit id");
        return nullptr;
    }
    return MakeTracked<HouseRewarded>(objects_, weak_from_this());
}

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitialAd(const std::string& unitId) {
    if (unitId.empty()) {
        Log::Warning("House ads: an interstitial needs an ad unit id");
        return nullptr;
    }
    return MakeTracked<HouseInterstitial>(objects_, weak_from_this());
}

// Takes the scripted failure out of its slot, so it fails one load of that format and the next one
// succeeds.
bool HouseAds::TakeLoadFailure(AdFormat format, std::string& message) {
    auto& slot = failNextLoad_[static_cast<size_t>(format)];
    if (!slot) return false;
    message = *slot;
    slot.reset();
    return true;
}

// One slot per format: a second call before a load ends replaces the first message.
void HouseAds::FailNextLoad(AdFormat format, std::string message) {
    failNextLoad_[static_cast<size_t>(format)] = std::move(message);
}

void HouseAds::SetNextRewardedOutcome(RewardedOutcome outcome) {
    switch (outcome) {
        case RewardedOutcome::FailToLoad:
            FailNextLoad(AdFormat::Rewarded, "No fill: no house ad is available right now");
            return;
        case RewardedOutcome::FailToShow:
        case RewardedOutcome::Watched:
        case RewardedOutcome::ClosedEarly:
            // Watched and ClosedEarly answer a rewarded ad already on screen, at the next Pump.
            // FailToShow cannot apply to an ad that is open, so it waits for the next show, as all
            // three do when no rewarded ad is open.
            if (outcome != RewardedOutcome::FailToShow && overlay_ && overlay_->format == Overlay::Rewarded)
                overlay_->resolve = outcome;
            else
                scripted_ = outcome;
            return;
    }
}

// Opens the overlay or says why not. A refusal because another ad is open leaves the scripted
// outcome for a later show.
bool HouseAds::OpenOverlay(Overlay format, std::weak_ptr<const void> owner, std::function<void(bool)> finish,
                           std::string& whyNot) {
    if (overlay_) {
        whyNot = "Another ad is on screen.";
        return false;
    }
    OverlayState st;
    st.format = format;
    if (format == Overlay::Rewarded && scripted_) {
        RewardedOutcome o = *scripted_;
        // Used up here even if it makes the show fail. Interstitials do not touch it.
        scripted_.reset();
        if (o == RewardedOutcome::FailToShow) {
            whyNot = "The ad could not be shown.";
            return false;
        }
        // Already answered when it opens, so the next Pump closes it without waiting for the
        // countdown.
        st.resolve = o;
    }
    st.shownAt = Time::time();
    st.owner = std::move(owner);
    st.finish = std::move(finish);
    overlay_ = std::move(st);
    return true;
}

// Does not look at the format, so callers test for a rewarded ad themselves.
bool HouseAds::CountdownDone() const {
    return overlay_ && Time::time() >= overlay_->shownAt + kRewardedCountdown - 1e-9;
}

double HouseAds::CountdownLeft() const {
    if (!overlay_ || overlay_->format != Overlay::Rewarded) return 0;
    return std::max(0.0, overlay_->shownAt + kRewardedCountdown - Time::time());
}

bool HouseAds::BannerOnScreen() const {
    for (const auto& w : objects_)
        if (auto o = w.lock())
            if (auto* b = dynamic_cast<HouseBanner*>(o.get()); b && b->OnScreen()) return true;
    return false;
}

void HouseAds::CloseOverlay(bool watched) {
    if (!overlay_) return;
    // Moved out and cleared before the callback, so finish finds no overlay open. If the owner has
    // died the callback is skipped, since it points into the owner.
    OverlayState st = std::move(*overlay_);
    overlay_.reset();
    if (st.finish && !st.owner.expired()) st.finish(watched && st.format == Overlay::Rewarded);
}

void HouseAds::PressClose() {
    if (!overlay_) return;
    // Closing by hand earns the reward only after the full countdown.
    CloseOverlay(overlay_->format == Overlay::Rewarded && CountdownDone());
}

// Reads what it needs from the frame's input, then wipes it so that the game sees none of it.
// Without an overlay the input is left untouched.
void HouseAds::TakeInput(InputState& input) {
    if (!overlay_) return;
    input.BeginFrame();
    std::optional<Vec2> press;
    // With several new touches in a frame the last one counts; the mouse is asked only when there
    // was none.
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began) press = t.position;
    if (!press && input.GetMouseButtonDown(0)) press = input.mousePosition();
    // Keys and press are read before Reset, which would lose them.
    const bool back = input.GetKeyDown(Key::Back) || input.GetKeyDown(Key::Escape);
    const bool enter = input.GetKeyDown(Key::Return);
    // Nothing of this frame reaches the game; the release that follows a
    // press finds no touch and no button down, so it is dropped too.
    input.Reset();
    if (back) {
        PressClose();
        return;
    }
    // The main button (Close) is shown once a rewarded countdown is over;
    // Enter presses it then.
    bool mainButton = overlay_->format != Overlay::Rewarded || CountdownDone();
    if (enter && mainButton) {
        PressClose();
        return;
    }
    if (!press) return;
    Vec2 p = CurrentView().FromScreen(*press);
    // The corner button works at any time, the main one only while it is shown. A press elsewhere
    // does nothing, though the game does not get it either.
    if (kCloseRect.Contains(p) || (mainButton && kMainButtonRect.Contains(p))) PressClose();
}

void HouseAds::Pump() {
    // Ticking and callbacks belong to the thread that built the service. From another one this
    // reports the error once and leaves the queue as it is.
    if (std::this_thread::get_id() != mainThread_) {
        if (!warnedThread_) Log::Error("House ads: Pump must run on the main thread; events stay queued");
        warnedThread_ = true;
        return;
    }
    const double now = Time::time();
    // Strong references keep the ads alive through their ticks; the same pass removes dead entries
    // from objects_.
    std::vector<std::shared_ptr<HouseAdObject>> live;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&live](const std::weak_ptr<HouseAdObject>& w) {
                                      auto o = w.lock();
                                      if (o) live.push_back(o);
                                      return !o;
                                  }),
                   objects_.end());
    for (auto& o : live) o->Tick(now);

    if (overlay_) {
        if (overlay_->owner.expired()) {
            // Dropped without calling finish, which points into the ad that is gone.
            overlay_.reset();  // the advertisement went away with its screen
        } else if (overlay_->resolve) {
            CloseOverlay(*overlay_->resolve == RewardedOutcome::Watched);
        } else {
            Unanswered(now);
        }
    }
    // Last, so events from this pump's ticks and closing go out in the same call.
    queue_.Deliver();
}

// ---- the service in use ----

namespace Ads {

namespace {
std::shared_ptr<AdService>& Slot() {
    // The house service draws through the renderer and lets go of it when
    // destroyed, so the renderer is made first and is destroyed last, also
    // when a service outlives the engine (the engine's shutdown lets go of it).
    static Renderer& renderer = Renderer::Main();
    (void)renderer;
    static std::shared_ptr<AdService> service;
    return service;
}
}  // namespace

// Both kinds are made as shared pointers, which the ad factories rely on.
std::shared_ptr<HouseAds> MakeHouseAds() {
    if (Application::isHeadless()) return std::make_shared<HeadlessHouseAds>();
    return std::make_shared<HouseAds>();
}

// Makes the house service on first use, and again if it is asked for after shutdown has emptied
// the slot.
AdService& Service() {
    if (!Slot()) Slot() = MakeHouseAds();
    return *Slot();
}

// Null puts a fresh house service back, so the slot is not left empty.
void Install(std::shared_ptr<AdService> service) {
    Slot() = service ? std::move(service) : MakeHouseAds();
}

// Null when the installed service is of another kind; callers must check.
std::shared_ptr<HouseAds> House() {
    Service();
    return std::dynamic_pointer_cast<HouseAds>(Slot());
}

void SetNextRewardedOutcome(RewardedOutcome outcome) {
    if (auto house = House()) house->SetNextRewardedOutcome(outcome);
    else Log::Warning("Ads: scripted outcomes need the house ad service");
}

void AttachToEngine(Engine& engine) {
    engine.AddFrameStartHook([] {
        // Looked up each frame, so a service installed later gets the input without a new hook.
        if (auto house = House()) house->TakeInput(InputState::Main());
    });
    engine.AddShutdownHook([] {
        // Reads the slot directly, since House would create a service during shutdown. The art is
        // released explicitly because another owner may keep the service alive after the slot is
        // reset.
        if (auto house = std::dynamic_pointer_cast<HouseAds>(Slot())) house->ReleaseGraphics();
        // Let go of the service while everything it draws through is alive.
        Slot().reset();
    });
}

}  // namespace Ads

}  // namespace platform
