/*
 * Holds picture requests until their game time comes, then saves them from the frame just drawn.
 */
#include "app/Screenshots.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"

namespace Framework {

Screenshots& Screenshots::Main() {
    static Screenshots s;
    return s;
}

void Screenshots::Add(double time, std::string file) { shots_.push_back({time, std::move(file)}); }

// The small tolerance accepts a clock that rounding left just short of the requested time.
bool Screenshots::Due() const {
    for (const Shot& s : shots_)
        if (platform::Time::time() + 1e-9 >= s.time) return true;
    return false;
}

void Screenshots::SaveDue(SDL_Renderer* target) {
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (platform::Time::time() + 1e-9 >= it->time) {
            if (platform::Renderer::SaveTarget(target, it->file))
                platform::Log::Info("Screenshot saved : " + it->file);
            // Removed even when saving fails, so each request is tried once.
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Framework
