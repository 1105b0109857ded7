#pragma once
// A camera: the part of the screen it draws into (normalised viewport) and
// what it clears to. The renderer clears the whole screen to black first, so
// the area outside the viewport shows as bars.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Camera : public Component {
public:
    Rect rect{0, 0, 1, 1};
    Color clearColor = Color::Black();
    float depth = 0;
    // Hooks run just before this camera draws (aspect components use it).
    std::vector<std::function<void()>> onPreCull;

    static Ref<Camera> main();
    void OnCreate() override;
    void OnDestroy() override;

    // The viewport in screen pixels (origin bottom-left).
    Rect PixelRect() const;
};

}  // namespace platform
