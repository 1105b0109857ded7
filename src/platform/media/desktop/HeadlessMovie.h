#pragma once
// Movies in a headless run of the desktop build: nothing is decoded to play
// them; playback lasts the container's duration on the game clock (0 s when
// the file cannot be read). Only a frame that is drawn (a screenshot) is
// decoded, the picture due on the game clock, so a screenshot of the logo
// shows the logo.
#include <string>

#include "platform/media/Movie.h"

namespace platform {

class HeadlessMoviePlayer final : public MoviePlayer {
public:
    bool Play(const std::string& path, Color background, MovieControlMode mode) override;
    void Tick() override;

protected:
    void ReleaseDecoder() override;

private:
    // The file, decoded only when a frame is drawn.
    std::string drawnOnlyFile_;
};

}  // namespace platform
