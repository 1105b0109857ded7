#pragma once
// Keeps the picture at a 9:16 portrait aspect with black bars.
#include "platform/core/Object.h"
#include "platform/media/Camera.h"

namespace Framework {

class CameraResolution : public platform::Component {
public:
    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void OnCreate() override;

    // Recomputes the viewport when the screen size changed.
    void Apply();
    int ScreenSizeX = 0;
    int ScreenSizeY = 0;

private:
    void OnPreCull();
    platform::Ref<platform::Camera> camera_;
};

// Builds the start scene (index 0): the camera, then the application object.
void BuildStartScene();

}  // namespace Framework
