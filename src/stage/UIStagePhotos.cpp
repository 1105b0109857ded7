// Photos: the screenshot button and the burn-a-photo panel. Saving into the
// gallery, sharing and picking pictures come with the gallery services; until
// then the buttons give their sounds and the burn plays on a picked picture.
#include "platform/media/Animation.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "ui/LocalizationMgr.h"

namespace Framework::UI {

using namespace DEFINE;
using namespace StageView;

void UIStage::OnBtnClickScreenshot() {
    PlayClickSound(SOUND_EFF_BTN);
    StartSequence(TakeScreenshotAndSave());
}

platform::Sequence UIStage::TakeScreenshotAndSave() {
    const bool menuShown = Shown(_objMenu);
    if (menuShown) {
        Show(_objMenu, false);
        Show(_objGameInfo, false);
    }
    co_await platform::EndOfFrame();
    co_await platform::EndOfFrame();
    if (menuShown) {
        Show(_objMenu, true);
        Show(_objGameInfo, true);
    }
}

void UIStage::OnBtnClickCamera() {
    if (_playPhotoBurnning) {
        PlayClickSound(SOUND_EFF_POPUP_NOTY);
        PlayClickSound(SOUND_EFF_POPUP_NOTY);
        OpenConfirmBox(self<UIBase>(), LocalizationMgr::Instance().GetStringByStringTable(STRING_48));
        return;
    }
    PlayClickSound(SOUND_EFF_BTN);
}

void UIStage::OnBtnClickGallery() {
    PlayClickSound(SOUND_EFF_BURN_PICTURE);
    Show(_objGallery, false);
    StartSequence(PhotoBurnning());
}

platform::Sequence UIStage::PhotoBurnning() {
    Show(_objPhoto, true);
    if (_animPhoto && _animPhoto->HasState("Photo_Burn")) _animPhoto->Play("Photo_Burn");
    co_await platform::WaitSeconds(12.0f / _photoBurnningSpeed);
    _playPhotoBurnning = false;
    Show(_objPhoto, false);
}

void UIStage::OnBtnClickGalleryReset() {
    PlayClickSound(SOUND_EFF_BTN);
    _playPhotoBurnning = false;
    Show(_objGallery, false);
}

}  // namespace Framework::UI
