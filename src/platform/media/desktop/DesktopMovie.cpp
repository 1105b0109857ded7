// Movies on the desktop: FFmpeg decodes the MP4 on the main thread, paced
// by the real clock, and the frames are drawn fitted into the main camera's
// viewport. A headless run plays them with HeadlessMoviePlayer instead.
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Movie.h"
#include "platform/media/Renderer.h"
#include "platform/media/desktop/HeadlessMovie.h"
#include "platform/media/desktop/MovieDecoder.h"

namespace platform {

namespace {
// The most movie time one frame may move on.
constexpr double kMaxCatchUp = 0.1;
}  // namespace

MoviePlayer& MoviePlayer::Main() {
    static MoviePlayer player;
    static HeadlessMoviePlayer headless;
    return Application::isHeadless() ? headless : player;
}

MoviePlayer::MoviePlayer() = default;
MoviePlayer::~MoviePlayer() = default;

double MoviePlayer::ProbeDuration(const std::string& file) {
    QuietFFmpeg();
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) return 0;
    double seconds = ContainerSeconds(fmt, av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0));
    avformat_close_input(&fmt);
    return seconds;
}

bool MoviePlayer::Play(const std::string& path, Color background, MovieControlMode mode) {
    std::optional<std::filesystem::path> file = Prepare(path, background, mode);
    if (!file) return false;
    auto decoder = std::make_unique<Decoder>();
    std::string error;
    if (!decoder->Open(file->string(), error)) {
        Log::Warning("Movie cannot be played : " + path + " (" + error + ")");
        return false;
    }
    duration_ = ContainerSeconds(decoder->fmt, decoder->stream);
    decoder_ = std::move(decoder);
    startTime_ = -1;  // the clock starts with the first shown frame
    playing_ = true;
    StartDriver();
    drawerId_ = Renderer::Main().AddDrawer(kMovieDrawLayer, [this](SDL_Renderer* target) {
        if (!playing_ || !target) return;
        if (decoder_) decoder_->Draw(target, background_);
        else FillMovieBackground(target, background_);
    });
    Log::Info("Movie play : " + path);
    return true;
}

void MoviePlayer::Tick() {
    if (!playing_) return;
    if (CancelRequested()) {
        Finish(true);
        return;
    }
    if (!decoder_) {
        if (Time::time() - startTime_ >= duration_) Finish(false);
        return;
    }
    const double now = Time::realtimeSinceStartup();
    if (startTime_ < 0) startTime_ = now;
    // A long frame (loading, a dragged window) pauses the movie instead of
    // skipping what it missed.
    if (lastTick_ > 0 && now - lastTick_ > kMaxCatchUp) startTime_ += now - lastTick_ - kMaxCatchUp;
    lastTick_ = now;
    if (!decoder_->Advance(now - startTime_)) Finish(false);
}

void MoviePlayer::ReleaseDecoder() { decoder_.reset(); }

}  // namespace platform
