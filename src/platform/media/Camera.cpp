/*
 * Keeps a program-wide list of cameras in creation order, from which main() picks the first active
 * one, and turns a camera's normalised viewport into screen pixels.
 */
#include "platform/media/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

namespace {
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cams;
    return cams;
}
}  // namespace

Ref<Camera> Camera::main() {
    auto& cams = Cameras();
    // Empty refs are dropped first, so the loop below may dereference each entry it meets.
    cams.erase(std::remove_if(cams.begin(), cams.end(), [](const Ref<Camera>& c) { return !c; }), cams.end());
    for (auto& c : cams)
        if (c->isActiveAndEnabled()) return c;
    return {};
}

void Camera::OnCreate() { Cameras().push_back(self<Camera>()); }

void Camera::OnDestroy() {
    auto& cams = Cameras();
    cams.erase(std::remove_if(cams.begin(), cams.end(),
                              [this](const Ref<Camera>& c) { return !c || c.Get() == this; }),
               cams.end());
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.w * w, rect.h * h};
}

}  // namespace platform
