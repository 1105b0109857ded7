// Full-screen movies in the browser: the page's <video> element decodes the
// MP4 (every phone browser plays H.264) and shows it over the canvas, which
// is filled with the background meanwhile. The element lets touches through
// to the canvas, so a tap still cancels the movie. When the browser cannot
// play it, the movie lasts its length in black, as a headless run does.
#include <climits>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Movie.h"
#include "platform/media/Mp4Duration.h"
#include "platform/media/Renderer.h"
#include "platform/media/SoftTarget.h"
#include "platform/resources/Pieces.h"
#include "platform/resources/ResourceStore.h"
#include "platform/web/PageBridge.h"

namespace platform {

namespace {
constexpr int kMovieDrawLayer = INT_MAX / 2;
// How long past its length a movie that never started may keep the screen.
constexpr double kStartGrace = 3.0;

}  // namespace

// The browser's element stands in for a decoder.
struct MoviePlayer::Decoder {
    bool failed = false;  // the browser could not play it: the clock runs instead
    ~Decoder() { vosket_page_movie_stop(); }
};

MoviePlayer& MoviePlayer::Main() {
    static MoviePlayer player;
    return player;
}

MoviePlayer::MoviePlayer() = default;
MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::ReleaseDecoder() { decoder_.reset(); }

double MoviePlayer::ProbeDuration(const std::string& file) { return Mp4Duration(file); }

bool MoviePlayer::Play(const std::string& path, Color background, MovieControlMode mode) {
    std::optional<std::filesystem::path> file = Prepare(path, background, mode);
    if (!file) return false;
    duration_ = ProbeDuration(file->string());
    if (duration_ <= 0) Log::Warning("Movie cannot be read : " + path);
    startTime_ = Time::realtimeSinceStartup();
    canceledWhileHeld_ = false;
    decoder_ = std::make_unique<Decoder>();
    if (!vosket_page_movie_play(file->c_str(), background.r, background.g, background.b)) decoder_->failed = true;
    playing_ = true;
    StartDriver();
    drawerId_ = Renderer::Main().AddDrawer(kMovieDrawLayer, [this](SDL_Renderer* target) {
        if (!playing_ || !target) return;
        SoftTarget::BeforeSdlDraw(target);
        SDL_RenderSetViewport(target, nullptr);
        SDL_RenderSetClipRect(target, nullptr);
        SDL_SetRenderDrawColor(target, Uint8(background_.r * 255), Uint8(background_.g * 255),
                               Uint8(background_.b * 255), 255);
        SDL_RenderFillRect(target, nullptr);
    });
    Log::Info("Movie play : " + path);
    return true;
}

void MoviePlayer::Tick() {
    if (!playing_) return;
    // The browser draws the video by itself: the frames meanwhile have
    // time for the sounds waiting to be decoded, one a frame.
    AudioDevice::Main().DecodeNextAhead();
    bool canceled = CancelRequested();
    if (!canceled && !OverInBrowser()) return;
    // What the game wants before it goes on (the faces of its language) is
    // waited for on the movie's last picture, while the page says so.
    canceledWhileHeld_ = canceledWhileHeld_ || canceled;
    if (!Pieces::Main().Waiting().empty()) return;
    Finish(canceledWhileHeld_);
}

bool MoviePlayer::OverInBrowser() {
    const double elapsed = Time::realtimeSinceStartup() - startTime_;
    if (!decoder_->failed) {
        const int state = vosket_page_movie_state();
        if (state == 1) return true;
        if (state == 2) {
            Log::Warning("Movie cannot be played : the browser could not decode it");
            decoder_->failed = true;
        } else if (elapsed < duration_ + kStartGrace) {
            return false;
        }
    }
    return elapsed >= duration_;
}

}  // namespace platform
