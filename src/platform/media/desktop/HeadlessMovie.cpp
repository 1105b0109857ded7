/*
 * Plays a movie as a span of game time. Play measures the file and registers a drawer, Tick
 * finishes once the span has passed, and the drawer opens a decoder at the first frame really
 * drawn. Both measure from startTime_, so the picture and the end stay in step.
 */
#include "platform/media/desktop/HeadlessMovie.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"
#include "platform/media/desktop/MovieDecoder.h"

namespace platform {

bool HeadlessMoviePlayer::Play(const std::string& path, Color background, MovieControlMode mode) {
    std::optional<std::filesystem::path> file = Prepare(path, background, mode);
    if (!file) return false;
    duration_ = ProbeDuration(file->string());
    // Playback goes on with an unreadable file: a duration of 0 makes the next Tick finish it the
    // usual way.
    if (duration_ <= 0) Log::Warning("Movie cannot be read : " + path);
    startTime_ = Time::time();
    drawnOnlyFile_ = duration_ > 0 ? file->string() : std::string();
    playing_ = true;
    StartDriver();
    drawerId_ = Renderer::Main().AddDrawer(kMovieDrawLayer, [this](SDL_Renderer* target) {
        if (!playing_ || !target) return;
        if (!drawnOnlyFile_.empty()) {
            // Timing stays the container's duration; the decoder only
            // catches up with the game clock for the frame drawn.
            if (!decoder_) {
                auto decoder = std::make_unique<Decoder>();
                std::string error;
                // A failed open clears the name, so later draws show the background instead of
                // trying the file again.
                if (decoder->Open(drawnOnlyFile_, error)) decoder_ = std::move(decoder);
                else drawnOnlyFile_.clear();
            }
            // The result is ignored because Tick decides the end; if the pictures run out early,
            // the last one stays.
            if (decoder_) decoder_->Advance(Time::time() - startTime_);
        }
        if (decoder_) decoder_->Draw(target, background_);
        else FillMovieBackground(target, background_);
    });
    Log::Info("Movie play : " + path);
    return true;
}

void HeadlessMoviePlayer::Tick() {
    if (!playing_) return;
    if (CancelRequested()) {
        Finish(true);
        return;
    }
    if (Time::time() - startTime_ >= duration_) Finish(false);
}

void HeadlessMoviePlayer::ReleaseDecoder() {
    decoder_.reset();
    drawnOnlyFile_.clear();
}

}  // namespace platform
