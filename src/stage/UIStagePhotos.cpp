// Photos: the screenshot that goes into the game's album and on to sharing,
// and a picked picture that burns away in the fire.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Animation.h"
#include "platform/media/Texture.h"
#include "platform/resources/PrefStore.h"
#include "platform/services/Gallery.h"
#include "platform/services/Permissions.h"
#include "platform/services/Share.h"
#include "stage/StageRules.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;
using namespace DEFINE;
using namespace StageView;

namespace {
// Takes a screenshot into the gallery and on to sharing, and lets the player pick a picture and
// burn it. The shot runs as a sequence: note and menu are hidden, a frame passes, the screen is
// read and saved, and ScreenShotCallBack leaves the path and result that the share step reads. A
// picked picture is cropped to a square and shown as a preview, which either burns through
// PhotoBurnning or is put away. _playPhotoBurnning stays set from the preview until either ending
// and blocks a second pick. PhotoBurnFx builds its maps once and redraws its texture on each
// Render.
constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr const char* kReadPermission = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kShareSubject = "Vossket Picture";
constexpr const char* kShareText = "My vossket picture.";
constexpr const char* kPickMimeType = "image/*";

std::string StringText(int row) { return LocalizationMgr::Instance().GetStringByStringTable(static_cast<uint32_t>(row)); }

// UI label rows of the notes.
constexpr uint32_t kNoteScreenshotSaved = 100, kNoteScreenshotFailed = 101, kNoteDropPicture = 102,
                   kNotePictureRefused = 103, kNoteProgressNotKept = 104, kNoteScreenshotDownloaded = 105;
}  // namespace

// ---------------------------------------------------------------------------
// The burn: the picture on its photo paper, eaten from the bottom by a
// ragged front. Ahead of the front the paper scorches brown, then chars
// black; on the front a thin rim glows and flickers; behind it a fringe of
// ash crumbles away to nothing. Embers lift off the rim and rise. Every
// frame redraws the texture from the kept picture, so the look depends only
// on the burn's progress and the embers alive.
class PhotoBurnFx {
public:
    static constexpr int kSize = 320;

    // BuildPaper copies what it needs of the picture, so the source texture is read only during
    // construction. The seed is a constant and BuildIgnition draws from it first, so each instance
    // gets the same ignition map. If the texture can't be created, Render returns at once.
    explicit PhotoBurnFx(const platform::Texture& picture) : rng_(0x9e3779b9u) {
        texture_ = platform::Texture::Create(kSize, kSize);
        if (texture_) texture_->SetName("PhotoBurn");
        BuildPaper(picture);
        BuildIgnition();
    }
    const std::shared_ptr<platform::Texture>& texture() const { return texture_; }

    // progress 0..1 over the burn; dt in seconds since the last frame.
    void Render(float progress, float dt) {
        if (!texture_) return;
        SDL_Surface* s = texture_->Surface();
        // Maps progress to the units of ignite_: 0.05 gives 0, 0.84 gives 1, and 1 gives about
        // 1.2. The last pixel, with ignition 1, is clear once the front reaches 1.06, at a
        // progress of about 0.89, which leaves the final embers time to rise.
        const float front = (progress - kFrontStart) / (kFrontEnd - kFrontStart);
        const float now = static_cast<float>(platform::Time::time());
        for (int y = 0; y < kSize; ++y) {
            uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < kSize; ++x) {
                const int i = y * kSize + x;
                uint8_t* p = row + x * 4;
                const float d = ignite_[i] - front;
                Shade(i, d, now, p);
            }
        }
        // Embers are moved and culled before they are drawn, because DrawEmbers relies on age
        // being below life. They are painted after the shading, which has overwritten every pixel,
        // so they leave no trail.
        UpdateEmbers(front, dt);
        DrawEmbers(s);
        texture_->Apply();
    }

private:
    // The burn front crosses the picture between these points of progress;
    // the rest of the time the picture drifts in, and the last ash drops.
    static constexpr float kFrontStart = 0.05f, kFrontEnd = 0.84f;
    // Band widths in the units of ignite_, measured from the front. Ahead of it, char reaches to
    // 0.04 and scorch to 0.16; behind it, the rim reaches to -0.03 and the ash to -0.06, and
    // beyond that the pixel is clear.
    static constexpr float kScorch = 0.16f, kChar = 0.04f, kRim = 0.03f, kAsh = 0.03f;

    struct Rgb {
        float r, g, b;
    };
    static Rgb Mix(Rgb a, Rgb b, float k) { return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k}; }
    // The clamp is needed because converting a float outside the range of uint8_t is undefined,
    // and ember light can add up past 255.
    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }
    static void Put(uint8_t* p, Rgb c, float a) {
        p[0] = Byte(c.r);
        p[1] = Byte(c.g);
        p[2] = Byte(c.b);
        p[3] = Byte(a);
    }

    void Shade(int i, float d, float now, uint8_t* p) const {
        const uint8_t* base = &paper_[static_cast<size_t>(i) * 4];
        if (d > kScorch) {
            std::memcpy(p, base, 4);
            return;
        }
        // Outside the rounded corners the paper has no alpha. The rim and the ash write an alpha
        // of their own, so without this test the fire would glow beyond the paper's edge.
        if (base[3] == 0 && d > -kRim - kAsh) {
            std::memset(p, 0, 4);
            return;
        }
        const Rgb orig{float(base[0]), float(base[1]), float(base[2])};
        const float grain = grain_[i];  // -1..1, the paper's own speckle
        if (d > kChar) {
            // k runs from 0 where scorching starts to 1 at the char. The power delays the
            // browning: at d = 0.10, k is 0.5 and the mix is about 0.30 instead of 0.46.
            const float k = (kScorch - d) / (kScorch - kChar);
            Put(p, Mix(orig, {92 + 14 * grain, 48 + 8 * grain, 20}, std::pow(k, 1.6f) * 0.92f), base[3]);
        } else if (d > 0) {
            const float k = d / kChar;
            Put(p, Mix({22 + 8 * grain, 13 + 5 * grain, 12}, {70, 36, 16}, k * k), base[3]);
        } else if (d > -kRim) {
            const float k = -d / kRim;  // 0 at the char, 1 at the burnt side
            const float flicker = 0.72f + 0.28f * std::sin(now * 11.0f + phase_[i]);
            Rgb hot = k < 0.35f ? Mix({255, 236, 150}, {255, 168, 48}, k / 0.35f)
                                : Mix({255, 168, 48}, {190, 40, 14}, (k - 0.35f) / 0.65f);
            // Red gets back up to 22 of what the flicker takes, so a dimmed spot turns a deeper
            // red and not merely darker.
            hot = {hot.r * flicker + 40 * (1 - flicker), hot.g * flicker, hot.b * flicker};
            Put(p, hot, 255);
        } else if (d > -kRim - kAsh) {
            const float k = (-d - kRim) / kAsh;
            // Crumbling ash: the grain decides which flakes are left.
            const float keep = (1 - k) * (0.6f + 0.4f * grain);
            // At k = 0.5 a pixel with grain 1 has keep 0.5 and stays at half alpha, while one with
            // grain -1 has 0.1 and is dropped, so the ash breaks into specks as it fades.
            Put(p, {58 + 20 * (1 - k), 38, 34}, keep > 0.15f ? 255 * (1 - k) : 0);
        } else {
            std::memset(p, 0, 4);
        }
    }

    // The picture on cream photo paper with rounded corners.
    void BuildPaper(const platform::Texture& picture) {
        // Zeroed bytes have alpha 0, so the pixels skipped beyond the corners stay clear, which
        // Shade and UpdateEmbers both test for.
        paper_.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
        constexpr int margin = 18, radius = 12;
        const int inner = kSize - 2 * margin;
        const int pw = picture.width(), ph = picture.height();
        SDL_Surface* src = picture.Surface();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                uint8_t* p = &paper_[(static_cast<size_t>(y) * kSize + x) * 4];
                // The nearest point of a rectangle set in by the radius; the distance to it less
                // the radius is negative inside the rounded shape. Pixel (0, 0) gets about 16.97 -
                // 12 = 4.97 and is skipped, while the middle of the left side gets 0 and lies on
                // the edge.
                const int cx = std::clamp(x, radius, kSize - 1 - radius), cy = std::clamp(y, radius, kSize - 1 - radius);
                const float out = std::hypot(float(x - cx), float(y - cy)) - radius;
                if (out > 0.5f) continue;
                const float t = float(y) / kSize;
                Rgb c{255 - 21 * t, 248 - 28 * t, 234 - 38 * t};
                if (out > -2.5f) c = {150, 132, 112};
                const int ix = x - margin, iy = y - margin;
                // The whole picture is stretched over the inner square of 284 pixels, so only a
                // square source keeps its proportions; ResampleAndCrop sees to that for a picked
                // one. Without a usable surface the paper stays blank.
                if (src && pw > 0 && ph > 0 && ix >= 0 && iy >= 0 && ix < inner && iy < inner)
                    c = Sample(src, pw, ph, ix, iy, inner);
                Put(p, c, out > -0.5f ? 160 : 255);
            }
        }
    }

    // The average of the source pixels under one inner pixel (up to 4 x 4).
    static Rgb Sample(SDL_Surface* src, int pw, int ph, int ix, int iy, int inner) {
        // The upper bound is at least one past the lower, so a source smaller than the inner
        // square still yields a pixel. For pw = 1000 and ix = 10 the span runs from 35 up to 38,
        // which is three columns.
        const int x0 = ix * pw / inner, x1 = std::max(x0 + 1, (ix + 1) * pw / inner);
        const int y0 = iy * ph / inner, y1 = std::max(y0 + 1, (iy + 1) * ph / inner);
        const int sx = std::max(1, (x1 - x0) / 4), sy = std::max(1, (y1 - y0) / 4);
        float r = 0, g = 0, b = 0, a = 0;
        int n = 0;
        for (int y = y0; y < y1 && y < ph; y += sy)
            for (int x = x0; x < x1 && x < pw; x += sx) {
                const uint8_t* q = static_cast<const uint8_t*>(src->pixels) + y * src->pitch + x * 4;
                // Weighting by alpha keeps colour hidden in transparent pixels out of the average.
                // One opaque red and one clear pixel give r = 255, a = 1 and a cover of 0.5, so
                // the result is full red mixed half with cream.
                const float w = q[3] / 255.0f;
                r += q[0] * w;
                g += q[1] * w;
                b += q[2] * w;
                a += w;
                ++n;
            }
        // Transparent parts of the picture show the paper's cream.
        const float cover = n ? a / n : 0;
        const Rgb paper{250, 242, 226};
        if (a <= 0) return paper;
        return Mix(paper, {r / a, g / a, b / a}, cover);
    }

    uint32_t Next() {
        // A xorshift step: a state of 0 would stay 0 for good, so the seed must not be zero.
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return rng_;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() >> 8) * (1.0f / 16777216.0f); }

    static float Hash(int x, int y, uint32_t seed) {
        // The same x, y and seed return the same value, so neighbouring noise cells agree at their
        // shared corners and the noise has no seams.
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
    }
    static float ValueNoise(float x, float y, uint32_t seed) {
        const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
        float fx = x - xi, fy = y - yi;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
        const float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
    }

    // When each pixel catches: low first. The fire is below, so the bottom
    // goes first, from one corner; fractal noise makes the front ragged.
    void BuildIgnition() {
        const size_t n = static_cast<size_t>(kSize) * kSize;
        ignite_.resize(n);
        grain_.resize(n);
        phase_.resize(n);
        const uint32_t seed = Next();
        const float origin = Uniform(0.2f, 0.8f);
        float lo = 1e9f, hi = -1e9f;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float u = float(x) / kSize, v = float(y) / kSize;
                float noise = 0, amp = 0.5f, freq = 3.0f;
                for (int o = 0; o < 5; ++o) {
                    // Five layers, each half as strong and 2.1 times as fine as the one before,
                    // with weights that add up to about 0.97. The coarse layers bend the front and
                    // the fine ones fray it.
                    noise += amp * ValueNoise(u * freq, v * freq, seed + o);
                    amp *= 0.5f;
                    freq *= 2.1f;
                }
                // Smaller values burn sooner. The bottom row adds almost nothing and the top row
                // 0.72, and distance from the origin column adds up to 0.28 times itself, so the
                // fire climbs ahead near that column.
                const float base = 0.72f * (1 - v) + 0.28f * std::fabs(u - origin);
                const size_t i = static_cast<size_t>(y) * kSize + x;
                ignite_[i] = base * 0.7f + noise * 0.42f;
                grain_[i] = Hash(x, y, seed ^ 0x5bd1e995u) * 2 - 1;
                // Dividing the coordinates by 6 gives each block of 6 x 6 pixels one phase within
                // a full turn, so the rim flickers in patches and not pixel by pixel.
                phase_[i] = Hash(x / 6, y / 6, seed ^ 0x27d4eb2du) * 6.2832f;
                lo = std::min(lo, ignite_[i]);
                hi = std::max(hi, ignite_[i]);
            }
        }
        // Spread over 0..1 so the front starts and finishes on time.
        const float span = std::max(hi - lo, 1e-6f);
        // kFrontStart and kFrontEnd rely on this range. The floor under span avoids a division by
        // zero on a flat map.
        for (float& v : ignite_) v = (v - lo) / span;
    }

    struct Ember {
        float x, y, vx, vy, age, life;
    };

    void UpdateEmbers(float front, float dt) {
        // Motion comes first, then removal, then births, so a new ember is drawn once at its
        // birthplace with age 0. One that drifts off sideways stays in the list, clipped by
        // DrawEmbers, until its life ends or it leaves past the top.
        for (Ember& e : embers_) {
            e.age += dt;
            e.vx += Uniform(-60, 60) * dt;
            e.vy -= 30 * dt;  // hot air lifts them faster
            e.x += e.vx * dt;
            e.y += e.vy * dt;
        }
        embers_.erase(std::remove_if(embers_.begin(), embers_.end(),
                                     [](const Ember& e) { return e.age >= e.life || e.y < -4; }),
                      embers_.end());
        // No births before the front enters, after the rim has left the last pixel, or in a frame
        // where no time passes; the embers already alive have still been updated.
        if (front <= 0 || front >= 1 + kRim || dt <= 0) return;
        // Sparks leave where the rim glows.
        for (int tries = 0, born = 0; tries < 80 && born < 8 && embers_.size() < 240; ++tries) {
            // Probes random pixels instead of keeping a list of the rim. The 80 tries bound the
            // cost when the rim is thin; the limits of 8 births a frame and 240 embers alive bound
            // the drawing.
            const int x = static_cast<int>(Next() % kSize), y = static_cast<int>(Next() % kSize);
            const size_t i = static_cast<size_t>(y) * kSize + x;
            const float d = ignite_[i] - front;
            if (d > 0.01f || d < -kRim || paper_[i * 4 + 3] == 0) continue;
            embers_.push_back({float(x), float(y), Uniform(-14, 14), -Uniform(50, 130), 0, Uniform(0.5f, 1.4f)});
            ++born;
        }
    }

    void DrawEmbers(SDL_Surface* s) const {
        for (const Ember& e : embers_) {
            // Stays below 1, because UpdateEmbers has just removed the embers that reached their
            // life; glow and radius are therefore positive.
            const float k = e.age / e.life;
            const float glow = 1 - k;
            const Rgb c = k < 0.4f ? Mix({255, 244, 170}, {255, 150, 40}, k / 0.4f)
                                   : Mix({255, 150, 40}, {200, 40, 20}, (k - 0.4f) / 0.6f);
            // A soft round spark that shrinks as it cools.
            const float radius = 2.6f - 1.4f * k;
            const int x0 = static_cast<int>(std::floor(e.x - radius)), x1 = static_cast<int>(std::ceil(e.x + radius));
            const int y0 = static_cast<int>(std::floor(e.y - radius)), y1 = static_cast<int>(std::ceil(e.y + radius));
            for (int y = std::max(0, y0); y <= std::min(kSize - 1, y1); ++y)
                for (int x = std::max(0, x0); x <= std::min(kSize - 1, x1); ++x) {
                    const float fall = 1 - std::hypot(x + 0.5f - e.x, y + 0.5f - e.y) / radius;
                    if (fall <= 0) continue;
                    const float light = glow * std::min(1.0f, fall * 1.8f);
                    uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                    const float a = p[3] / 255.0f;
                    // Light adds up over the picture; over nothing it is the ember alone.
                    p[0] = Byte(p[0] * a + c.r * light);
                    p[1] = Byte(p[1] * a + c.g * light);
                    p[2] = Byte(p[2] * a + c.b * light);
                    // Alpha is raised to the strength of the light, otherwise an ember above
                    // burnt-away paper would be invisible.
                    p[3] = Byte(std::max(float(p[3]), 255 * light));
                }
        }
    }

    std::shared_ptr<platform::Texture> texture_;
    // RGBA bytes of the unburnt picture, fixed after construction; Render starts from these and
    // not from its own last output.
    std::vector<uint8_t> paper_;
    std::vector<float> ignite_, grain_, phase_;
    std::vector<Ember> embers_;
    uint32_t rng_;
};

// ---------------------------------------------------------------------------
// Screenshot and share.

void UIStage::OnBtnClickScreenshot() {
    PlayClickSound(SOUND_EFF_BTN);
    if (!platform::Permissions::HasUserAuthorizedPermission(kWritePermission))
        platform::Permissions::RequestUserPermission(kWritePermission);
    // The answer to the permission request is not awaited: the sequence starts either way, and the
    // save returns a permission result of its own, which is logged.
    StartSequence(TakeScreenshotAndSave());
}

std::string UIStage::ScreenShotFileName(const std::tm& local) {
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets. The parts are joined
    // without padding, so hour 9, minute 7 and second 2 end the name in 972.
    return std::to_string(local.tm_year + 1900) + std::to_string(local.tm_mon + 1) + std::to_string(local.tm_mday) +
           "_" + std::to_string(local.tm_hour) + std::to_string(local.tm_min) + std::to_string(local.tm_sec) + ".jpg";
}

platform::Sequence UIStage::TakeScreenshotAndSave() {
    Show(_objNote, false);  // an earlier note is no part of the picture
    // Remembered so that a menu the player had closed is not opened after the shot.
    const bool menuShown = Shown(_objMenu);
    if (menuShown) {
        Show(_objMenu, false);
        Show(_objGameInfo, false);
    }
    // Lets a frame without the note and the menu be drawn before the screen is read.
    co_await platform::EndOfFrame();

    if (std::shared_ptr<platform::Texture> shot = platform::Gallery::ReadScreen()) {
        const std::string name = ScreenShotFileName(platform::Time::LocalNow());
        Ref<UIBase> me = self<UIBase>();
        const platform::PermissionResult permission = platform::Gallery::SaveImageToGallery(
            *shot, kPhotoAlbum, name, [me](bool success, const std::string& path) {
                if (auto stage = me.As<UIStage>()) stage->ScreenShotCallBack(success, path);
            });
        Log::Info(std::string("Permission result: ") + platform::PermissionResultName(permission));
    } else {
        Log::Warning("The screen could not be captured");
    }
    co_await platform::EndOfFrame();

    // Shares the path that ScreenShotCallBack last stored, and only if the save it last reported
    // succeeded.
    if (_screenShotResult) {
        Ref<UIBase> me = self<UIBase>();
        platform::Share::ShareFile(_szScreenShotFilePaht, kShareSubject, kShareText,
                                   [me](platform::ShareResult result, const std::string& target) {
                                       if (auto stage = me.As<UIStage>()) stage->SNSShareResultCallback(result, target);
                                   });
    }
    if (menuShown) {
        Show(_objMenu, true);
        Show(_objGameInfo, true);
    }
}

// Path and result are stored before the early return, because the sequence reads both for sharing
// and SNSShareResultCallback uses the path again to say where a download went.
void UIStage::ScreenShotCallBack(bool success, const std::string& path) {
    Log::Info(std::string("Media save result: ") + (success ? "True" : "False") + " " + path);
    _szScreenShotFilePaht = path;
    _screenShotResult = success;
    // A picture that only passes through is told of where it goes next.
    if (success && !platform::Gallery::KeepsPictures()) return;
    const std::string where = platform::Gallery::WhereSaved(path);
    LocalizationMgr& loc = LocalizationMgr::Instance();
    ShowNote(success ? StageRules::FillPlaceholders(loc.GetString(kNoteScreenshotSaved), {where})
                     : loc.GetString(kNoteScreenshotFailed));
}

void UIStage::ShowNote(const std::string& text) {
    if (!_objNote) return;
    SetLabel(_txtNote, text);
    _objNote->SetActive(true);
    // From the start each time: a second note replaces the first.
    if (Ref<platform::Animation> anim = _objNote->GetComponent<platform::Animation>()) anim->Play("Show");
}

void UIStage::UpdateSaveNotice() {
    const bool failing = !platform::PrefStore::Main().Keeps();
    // Acts only when the state changes, so repeated calls are cheap. While the notice object is
    // missing the flag is left alone, and the notice can still appear once the object exists.
    if (failing == _saveNoticeShown || !_objSaveNotice) return;
    _saveNoticeShown = failing;
    if (failing)
        if (auto label = FindControl<platform::Label>("txt_save_notice"))
            SetLabel(label,
                     LocalizationMgr::ApplyLineBreaks(LocalizationMgr::Instance().GetString(kNoteProgressNotKept)));
    _objSaveNotice->SetActive(failing);
}

void UIStage::SNSShareResultCallback(platform::ShareResult result, const std::string& shareTarget) {
    Log::Info(std::string("Media Share result: ") + platform::ShareResultName(result) + " " + shareTarget);
    if (result == platform::ShareResult::Unknown && shareTarget == platform::kShareTargetDownload) {
        // No share sheet: the picture went to the browser's downloads.
        ShowNote(StageRules::FillPlaceholders(LocalizationMgr::Instance().GetString(kNoteScreenshotDownloaded),
                                              {platform::Gallery::WhereSaved(_szScreenShotFilePaht)}));
        return;
    }
    if (result != platform::ShareResult::Shared) return;
    OpenResultBox(StringText(STRING_PHOTO_SHARED));
}

// ---------------------------------------------------------------------------
// Picking a picture.

void UIStage::OnBtnClickCamera() {
    // The flag covers both the waiting preview and the burn itself. A new pick in that time would
    // replace the sprite that PhotoBurnning is drawing on and later gives back.
    if (_playPhotoBurnning) {
        PlayClickSound(SOUND_EFF_POPUP_NOTY);
        PlayClickSound(SOUND_EFF_POPUP_NOTY);
        OpenConfirmBox(UIMgr::Instance().CurrentUI(), StringText(STRING_48));
        return;
    }
    PlayClickSound(SOUND_EFF_BTN);
    if (!platform::Permissions::HasUserAuthorizedPermission(kReadPermission))
        platform::Permissions::RequestUserPermission(kReadPermission);
    platform::Backend* backend = platform::Engine::Get().backend();
    GetImageFromGallery(backend ? backend->MaxTextureSize() : 4096);
}

void UIStage::GetImageFromGallery(int maxSize) {
    (void)maxSize;
    Ref<UIBase> me = self<UIBase>();
    const platform::PermissionResult permission = platform::Gallery::GetImageFromGallery(
        [me](const std::string& path) {
            if (auto stage = me.As<UIStage>()) stage->GetImageFromGalleryHandler(path);
        },
        "", kPickMimeType,
        [me] {
            if (auto stage = me.As<UIStage>()) stage->ShowNote(LocalizationMgr::Instance().GetString(kNoteDropPicture));
        });
    Log::Info(std::string("Permission result: ") + platform::PermissionResultName(permission));
}

void UIStage::GetImageFromGalleryHandler(const std::string& szImagePath) {
    // An empty path ends the pick without a note, unlike a picture that can't be loaded or
    // cropped.
    if (szImagePath.empty()) return;
    Log::Info("Image path: " + szImagePath);
    platform::Backend* backend = platform::Engine::Get().backend();
    std::shared_ptr<platform::Texture> loaded =
        platform::Gallery::LoadImageAtPath(szImagePath, backend ? backend->MaxTextureSize() : 4096);
    std::shared_ptr<platform::Texture> square = loaded ? ResampleAndCrop(loaded) : nullptr;
    if (!square) {
        if (!loaded) Log::Info("Couldn't load texture from " + szImagePath);
        // The player picked something: say why nothing comes of it.
        ShowNote(LocalizationMgr::Instance().GetString(kNotePictureRefused));
        return;
    }

    // One sprite for both, keeping the border the burning image had.
    SetIcon(_imgGallery, square);
    if (_imgGalleryOrg) {
        if (_imgGallery) _imgGalleryOrg->SetSprite(_imgGallery->sprite());
        else SetIcon(_imgGalleryOrg, square);
    }
    // From here the camera button refuses until the burn ends or OnBtnClickGalleryReset clears the
    // flag. While the preview is shown, TapFirewood also swallows taps on the stage.
    _playPhotoBurnning = true;
    Show(_objGallery, true);
}

std::shared_ptr<platform::Texture> UIStage::ResampleAndCrop(const std::shared_ptr<platform::Texture>& texSource) {
    if (!texSource || !texSource->Surface()) return nullptr;
    const int w = texSource->width(), h = texSource->height();
    const int side = std::min(w, h);
    if (side <= 0) return nullptr;
    // Offsets count rows from the bottom; the pixel rows are stored from the
    // top, so the odd row of an odd difference falls off the top.
    const int column = w <= h ? 0 : (w - h) / 2;
    const int rowFromBottom = w <= h ? (h - w) / 2 : 0;
    // Cuts out the middle without scaling. With w = 100 and h = 205, rowFromBottom is 52 and
    // rowFromTop is 205 - 100 - 52 = 53; with the two swapped, column is 52 and rowFromTop 0.
    const int rowFromTop = h - side - rowFromBottom;
    std::shared_ptr<platform::Texture> out = platform::Texture::Create(side, side);
    // The copy below writes side pixels into each row, so a texture that came out with another
    // width can't be used.
    if (!out || out->width() != side) return nullptr;
    SDL_Surface* src = texSource->Surface();
    SDL_Surface* dst = out->Surface();
    for (int y = 0; y < side; ++y)
        std::memcpy(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch,
                    static_cast<const uint8_t*>(src->pixels) + (rowFromTop + y) * src->pitch + column * 4,
                    static_cast<size_t>(side) * 4);
    out->SetName(texSource->name());
    out->Apply();
    return out;
}

// ---------------------------------------------------------------------------
// Burning or putting away the picked picture.

void UIStage::OnBtnClickGallery() {
    PlayClickSound(SOUND_EFF_BURN_PICTURE);
    // Only the preview goes away here; _playPhotoBurnning stays set until PhotoBurnning has
    // finished.
    Show(_objGallery, false);
    StartSequence(PhotoBurnning());
}

platform::Sequence UIStage::PhotoBurnning() {
    Show(_objPhoto, true);
    if (_animPhoto && _animPhoto->HasState("Photo_Burn")) _animPhoto->Play("Photo_Burn");

    // The picked picture stays on the image; the burn draws into its own
    // texture and gives the picture back when it is over.
    std::shared_ptr<platform::Sprite> picture = _imgGallery ? _imgGallery->sprite() : nullptr;
    _photoBurnFx.reset();
    // Without pixels to read there is no effect object, yet the sequence still runs its full
    // length with the photo panel shown.
    if (picture && picture->texture && picture->texture->Surface() && !picture->texture->isVector()) {
        _photoBurnFx = std::make_shared<PhotoBurnFx>(*picture->texture);
        if (_photoBurnFx->texture()) _imgGallery->SetSprite(platform::Sprite::Create(_photoBurnFx->texture()));
    }

    // Length in seconds: a speed of 2 gives 6. The speed must be above zero, or the loop below
    // would never end or never start.
    const double length = 12.0 / _photoBurnningSpeed;
    const double start = platform::Time::time();
    // t is read from the clock and not summed up per frame, so uneven frames do not stretch the
    // burn. Progress stays below 1, by when the picture has long been consumed.
    for (double t = 0; t < length; t = platform::Time::time() - start) {
        if (_photoBurnFx) _photoBurnFx->Render(static_cast<float>(t / length), platform::Time::deltaTime());
        co_await platform::NextFrame();
    }

    _playPhotoBurnning = false;
    Show(_objPhoto, false);
    // Without this the image would keep the burnt-out texture, since the effect had put its own
    // sprite there.
    if (_imgGallery && picture) _imgGallery->SetSprite(picture);
    _photoBurnFx.reset();
}

void UIStage::OnBtnClickGalleryReset() {
    PlayClickSound(SOUND_EFF_BTN);
    // Clearing the flag lets the camera button pick again; the picture is put away without a burn.
    _playPhotoBurnning = false;
    Show(_objGallery, false);
}

}  // namespace Framework::UI
