// What every platform's movie shares: the driver, cancelling, finishing.
// What differs (Play, Tick, the decoder) is each platform's own, in a file
// of its own: media/desktop/DesktopMovie.cpp (FFmpeg),
// media/desktop/HeadlessMovie.cpp (the desktop build's headless runs) and
// web/WebMovie.cpp (the page's video).
#include "platform/media/Movie.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"
#include "platform/resources/ResourceStore.h"

namespace platform {

namespace {

bool AnyInputStarted() {
    const InputState& in = InputState::Main();
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) return true;
    for (int b = 0; b < 3; ++b)
        if (in.GetMouseButtonDown(b)) return true;
    // The back key is the screen's own (the intro only logs it), and so is
    // an Escape that is the back key too; any other key cuts the movie short.
    for (int k = static_cast<int>(Key::Back) + 1; k <= static_cast<int>(Key::Other); ++k) {
        if (static_cast<Key>(k) == Key::Escape && in.GetKeyDown(Key::Back)) continue;
        if (in.GetKeyDown(static_cast<Key>(k))) return true;
    }
    return false;
}

}  // namespace

// Drives playback from the frame loop; its object lives as long as the movie.
class MoviePlayback : public Component {
public:
    MoviePlayer* player = nullptr;
    void Update() override { player->Tick(); }
    void OnDestroy() override {
        // The world went away under a playing movie (quit or restart).
        if (player->driverObject_.RawPointer() != &object()) return;
        player->driverObject_.Reset();
        if (player->IsPlaying()) player->Finish(true);
    }
};

bool MoviePlayer::CancelRequested() const {
    return mode_ != MovieControlMode::Full && mode_ != MovieControlMode::Hidden && AnyInputStarted();
}

std::optional<std::filesystem::path> MoviePlayer::Prepare(const std::string& path, Color background,
                                                          MovieControlMode mode) {
    if (playing_) Finish(true);
    canceled_ = false;
    duration_ = 0;
    lastTick_ = -1;
    std::optional<std::filesystem::path> file = ResourceStore::Main().Resolve(path, {".mp4", ".m4v", ".mov"});
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        Log::Warning("Movie not found : " + path);
        return std::nullopt;
    }
    background_ = background;
    mode_ = mode;
    return file;
}

void MoviePlayer::StartDriver() {
    Ref<Object> driver = Object::Create("MoviePlayback");
    driver->hideFlags = HideAndDontSave;
    driver->AddComponent<MoviePlayback>()->player = this;
    driverObject_ = driver;
}

void MoviePlayer::Stop() {
    if (playing_) Finish(true);
}

bool MoviePlayer::IsPlaying() const { return playing_; }

void MoviePlayer::Finish(bool canceled) {
    playing_ = false;
    canceled_ = canceled;
    if (drawerId_) Renderer::Main().RemoveDrawer(drawerId_);
    drawerId_ = 0;
    ReleaseDecoder();
    if (driverObject_) Object::Destroy(driverObject_);
    driverObject_.Reset();
    Log::Info(canceled ? "Movie canceled" : "Movie ended");
}

Sequence PlayFullScreenMovie(std::string path, Color background, MovieControlMode mode) {
    MoviePlayer* player = &MoviePlayer::Main();
    if (!player->Play(path, background, mode)) co_return;
    co_await WaitUntil([player] { return !player->IsPlaying(); });
}

}  // namespace platform
