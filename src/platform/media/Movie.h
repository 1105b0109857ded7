#pragma once
// Full-screen movie playback: an MP4 from the resource store is decoded on
// the main thread, paced by the real clock, and drawn fitted into the main
// camera's viewport over black, above everything else. A touch, a click or a
// key cancels it when the mode allows. The frame loop keeps running; a
// sequence waits for the end with PlayFullScreenMovie.
//
// What every platform's Play and Tick do (media/desktop/ and web/, one
// file each, and the desktop build's headless player beside its own in
// media/desktop/): Play finds the file through Prepare, sets duration_, starts
// the driver and logs "Movie play : " + path, or logs why and returns false
// with nothing playing; Tick finishes the movie (Finish) when it is
// cancelled, when it has ended, and at the latest when its duration has
// passed.
// - desktop: FFmpeg decodes it, paced by the real clock;
// - headless: nothing is decoded to play it: playback lasts the container's
//   duration on the game clock (0 s when the file cannot be read), and only
//   a frame that is drawn (a screenshot) is decoded;
// - browser: the page's video plays it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {

enum class MovieControlMode { Full, Minimal, CancelOnInput, Hidden };

class MoviePlayer {
public:
    // The build's player, or the headless one in a headless run.
    static MoviePlayer& Main();
    MoviePlayer();
    virtual ~MoviePlayer();

    // Starts playing path (a file name under the resource root). False with a
    // log line when the file is missing or cannot be decoded; nothing plays.
    virtual bool Play(const std::string& path, Color background, MovieControlMode mode);
    void Stop();
    bool IsPlaying() const;
    bool WasCanceled() const { return canceled_; }
    // Seconds the current (or last) movie lasts.
    double Duration() const { return duration_; }

    // The container's duration in seconds, read without decoding; 0 when the
    // file cannot be read.
    static double ProbeDuration(const std::string& file);

    // Called each frame by the playback driver.
    virtual void Tick();

    struct Decoder;

protected:
    friend class MoviePlayback;
    void Finish(bool canceled);
    bool CancelRequested() const;
    // Stops what plays and finds the file (none, with a log line, when it
    // is missing); then the object whose frames drive playback.
    std::optional<std::filesystem::path> Prepare(const std::string& path, Color background, MovieControlMode mode);
    void StartDriver();
    virtual void ReleaseDecoder();
    // The browser's video has ended, failed or outlasted its length.
    bool OverInBrowser();

    std::unique_ptr<Decoder> decoder_;
    bool playing_ = false;
    bool canceled_ = false;
    bool canceledWhileHeld_ = false;  // a touch while the end waited for pieces
    double duration_ = 0;
    double startTime_ = 0;
    double lastTick_ = -1;
    Color background_ = Color::Black();
    MovieControlMode mode_ = MovieControlMode::CancelOnInput;
    int drawerId_ = 0;
    Ref<Object> driverObject_;
};

// Plays the movie and waits until it ended or was cancelled; goes on at once
// when it cannot play.
Sequence PlayFullScreenMovie(std::string path, Color background, MovieControlMode mode);

}  // namespace platform
