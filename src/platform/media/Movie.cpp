#include "platform/media/Movie.h"

#include "platform/core/Log.h"

namespace platform {

struct MoviePlayer::Decoder {};

MoviePlayer& MoviePlayer::Main() {
    static MoviePlayer player;
    return player;
}

MoviePlayer::~MoviePlayer() = default;

bool MoviePlayer::Play(const std::string& path, Color background, MovieControlMode mode) {
    (void)background;
    (void)mode;
    Log::Info("Movie cannot play : " + path);
    return false;
}

void MoviePlayer::Stop() { playing_ = false; }
bool MoviePlayer::IsPlaying() const { return playing_; }
double MoviePlayer::ProbeDuration(const std::string&) { return 0; }
void MoviePlayer::Tick() {}
void MoviePlayer::Finish(bool canceled) {
    canceled_ = canceled;
    playing_ = false;
}
bool MoviePlayer::CancelRequested() const { return false; }

Sequence PlayFullScreenMovie(std::string path, Color background, MovieControlMode mode) {
    if (!MoviePlayer::Main().Play(path, background, mode)) co_return;
    co_await WaitUntil([] { return !MoviePlayer::Main().IsPlaying(); });
}

}  // namespace platform
