/*
 * Shrinks the camera's normalised viewport to the largest centred 9:16 area of the screen, and
 * builds the start scene that uses it. Start and Update both call Apply, which returns early
 * unless the screen size differs from the last one it stored.
 */
#include "app/CameraResolution.h"

#include "app/GameApp.h"
#include "platform/core/Engine.h"

namespace Framework {

void CameraResolution::OnCreate() {
    camera_ = object().GetComponent<platform::Camera>();
    if (camera_) camera_->onPreCull.push_back([this] { OnPreCull(); });
}

void CameraResolution::Apply() {
    const int width = platform::Screen::width();
    const int height = platform::Screen::height();
    if (width == ScreenSizeX && height == ScreenSizeY) return;
    if (!camera_) camera_ = object().GetComponent<platform::Camera>();
    if (camera_ && height > 0) {
        float windowAspect = static_cast<float>(width) / static_cast<float>(height);
        float scale = windowAspect / 0.5625f;
        if (scale < 1.0f) {
            // Too tall: 1080x2400 has aspect 0.45 and scale 0.8, so the picture keeps 80% of the
            // height between two 10% bars.
            camera_->rect = {0, (1.0f - scale) / 2.0f, 1, scale};
        } else {
            // Too wide: 900x1200 has aspect 0.75 and scale 1.333, so w is 0.75 and each side bar
            // takes 12.5%.
            float w = 1.0f / scale;
            camera_->rect = {(1.0f - w) / 2.0f, 0, w, 1};
        }
    }
    ScreenSizeX = width;
    ScreenSizeY = height;
}

void CameraResolution::OnPreCull() {
    // The renderer clears the whole target to black before this camera draws
    // its viewport, so the bars stay black.
}

void BuildStartScene() {
    platform::Ref<platform::Object> cam = platform::Object::Create("Main Camera");
    auto camera = cam->AddComponent<platform::Camera>();
    camera->clearColor = {0.051f, 0.063f, 0.188f, 1};  // the night sky, #0d1030
    // Added after the Camera, so that OnCreate finds it on the same object and can hook onPreCull.
    cam->AddComponent<CameraResolution>();
    platform::Ref<platform::Object> app = platform::Object::Create("GameApp");
    app->AddComponent<GameApp>();
}

}  // namespace Framework
