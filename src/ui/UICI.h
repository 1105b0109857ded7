#pragma once
// The intro screen: plays the logo movie full screen, then fades to the stage.
#include <string>

#include "platform/core/Sequence.h"
#include "ui/UIBase.h"

namespace platform {
class Image;
}

namespace Framework::UI {

class UICI : public UIBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UICI";
    static constexpr const char* kLogoMovie = "GLOWMARROW_Logo_Movie.mp4";

    bool Initialize(const std::string& path, const Ref<Transform>& refParent) override;
    void Terminate() override;
    bool OnEnter() override;
    bool RegisterControls() override;
    void OnLeave() override;
    void OnUpdate() override;
    std::string UIID() const override { return kFullTypeName; }
    // Each read counts up by one.
    int LASTDEPTH() override { return ++_lastDepth; }

    void ApplicationReStart();
    void OnButtonClick();
    platform::Sequence PlayLogo();
    platform::Sequence LogoFadeIn();
    Ref<platform::Image> LogoImage() const { return _imgLogo; }

private:
    Ref<platform::Image> _imgLogo;
};

}  // namespace Framework::UI
