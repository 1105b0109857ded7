/*
 * Plays the opening movie and hands over to the stage. Entering the screen starts the PlayLogo
 * sequence, which waits a moment, lets the movie run or be cancelled by input, then asks UIMgr for
 * the fade and scene change. That switch runs as a sequence of UIMgr, so it does not depend on
 * this screen's own sequence going on.
 */
#include "ui/UICI.h"

#include "app/GameApp.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Movie.h"
#include "platform/ui/Image.h"
#include "scene/ClassRegistry.h"
#include "stage/UIStage.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;

VOSKET_REGISTER_CLASS(UICI, UICI::kFullTypeName);

bool UICI::Initialize(const std::string& path, const Ref<Transform>& refParent) {
    return UIBase::Initialize(path, refParent);
}

void UICI::Terminate() {
    // Torn down mid-movie (a restart): the movie goes with the screen.
    platform::MoviePlayer::Main().Stop();
    UIBase::Terminate();
}

bool UICI::OnEnter() {
    UIStage::DecodeSoundsAhead();
    StartSequence(PlayLogo());
    return UIBase::OnEnter();
}

bool UICI::RegisterControls() {
    if (Ref<Object> logo = FindControl("ImageLog")) _imgLogo = logo->GetComponent<platform::Image>();
    return true;
}

void UICI::OnLeave() { UnRegisterControls(); }

void UICI::OnUpdate() {
    if (platform::Input::GetKeyDown(platform::Key::Back)) DeviceBackButtonTouch();
}

void UICI::ApplicationReStart() { GameApp::LoadLevel(0); }

void UICI::OnButtonClick() { Log::Info("OnButtonClick"); }

platform::Sequence UICI::PlayLogo() {
    co_await platform::WaitSeconds(0.1f);
    co_await platform::PlayFullScreenMovie(kLogoMovie, platform::Color::Black(),
                                           platform::MovieControlMode::CancelOnInput);
    co_await platform::EndOfFrame();
    // The flag is set before the switch is requested, so it already reads true when the stage
    // scene is loaded.
    UIMgr::Instance().SetNeedIntro(true);
    UIMgr::Instance().GoIntroStageScene();
}

platform::Sequence UICI::LogoFadeIn() {
    co_await platform::WaitSeconds(0);
    if (_imgLogo) _imgLogo->object().SetActive(true);
    float t = 0;
    do {
        // Alpha grows by frame time over 2.5 seconds: a frame of 0.1 s adds 0.04, so the image is
        // opaque after about 25 frames.
        t += platform::Time::deltaTime() / 2.5f;
        if (_imgLogo) _imgLogo->color = platform::Color{1, 1, 1, t};
        co_await platform::NextFrame();
    } while (t < 1);
    co_await platform::WaitSeconds(1);
    UIMgr::Instance().SetNeedIntro(true);
    UIMgr::Instance().GoIntroStageScene();
}

}  // namespace Framework::UI
