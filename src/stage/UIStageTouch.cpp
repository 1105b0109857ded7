// Raw touches on the stage: a tap on a firewood slot throws its piece, two
// fingers pinch the view between 1 and 2 times its base scale.
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/media/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;
using platform::TouchPhase;
using platform::Vec2;

// Turns touches or mouse input into taps, which throw firewood or open the game end at a pit whose
// fire is out, and into zoom of the stage's skin. Each reader stores the pointer in the _down and
// _curr positions before it acts, because TapFirewood, TapOutFire and CheckSkinBoundingBox take
// their points from there. A tap goes to the firewood first and reaches the pit only if it was not
// taken. Zoom changes set _zoomScale, scale the skin from its base scale and then call
// CheckSkinBoundingBoxByScale, which reads the new scale and so must come last.
void UIStage::CheckPhoneInput() {
    const int count = platform::Input::touchCount();
    if (count == 0) return;
    if (count == 1) {
        const platform::Touch t = platform::Input::GetTouch(0);
        switch (t.phase) {
            case TouchPhase::Began:
                _downMousePos = _currMousePos = t.position;
                // The positions are stored before this check, so they stay current under an open
                // popup, while the tap itself goes no further.
                if (UIMgr::Instance().GetPopupCount() > 0) return;
                if (!TapFirewood()) TapOutFire();
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                _downMousePos = _currMousePos = t.position;
                break;
            case TouchPhase::Ended:
                // Only _downMousePos moves on release; the gap it leaves to _currMousePos is what
                // CheckSkinBoundingBox turns into a shift.
                _downMousePos = t.position;
                break;
            case TouchPhase::Canceled:
                break;
        }
        return;
    }
    bool pinching = false;
    for (int i = 0; i < 2; ++i) {
        const platform::Touch t = platform::Input::GetTouch(i);
        Vec2& curr = i == 0 ? _currMousePos : _currMousePos2;
        Vec2& down = i == 0 ? _downMousePos : _downMousePos2;
        if (t.phase == TouchPhase::Began) {
            curr = down = t.position;
            // Measured again for either finger. When both begin in one frame, the first pass still
            // uses the second finger's old position, and the second pass replaces that distance
            // with the right one.
            _touchPhaseBeganDist = (_currMousePos - _currMousePos2).Length();
        } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            curr = down = t.position;
            pinching = true;
        }
    }
    if (!pinching) return;
    ApplyZoom(StageRules::PinchZoom(_zoomScale, _touchPhaseBeganDist, (_currMousePos - _currMousePos2).Length()));
}

void UIStage::CheckWheelZoom() {
    // Over a popup the wheel is the popup's (the store's grid scrolls).
    const float notches = platform::InputState::Main().wheel();
    if (notches == 0 || UIMgr::Instance().GetPopupCount() > 0) return;
    ApplyZoom(StageRules::WheelZoom(_zoomScale, notches));
}

void UIStage::ApplyZoom(float zoom) {
    _zoomScale = zoom;
    if (_skinTransform) {
        platform::Vec3& scale = _skinTransform->localScale;
        // Multiplies the base scale and not the current one, so repeated calls do not compound: a
        // base of 1.2 at zoom 1.5 gives 1.8 however often it is applied.
        scale = {_backSkinInitScale.x * _zoomScale, _backSkinInitScale.y * _zoomScale, scale.z};
    }
    CheckSkinBoundingBoxByScale();
}

bool UIStage::TapFirewood() {
    // A picked photo waiting in its preview dims the stage: the preview
    // takes the tap, as its dim takes the buttons'.
    if (StageView::Shown(_objGallery)) return true;
    const Ref<platform::Camera> cam = platform::Camera::main();
    const int slot = StageRules::FindTappedSlot(FIREWOOD_NUM, [&](int k) {
        const ImageRef& img = _arrFireWood[k]._imgFireWood;
        return img && platform::RectTransformUtility::RectangleContainsScreenPoint(img->transform(), _downMousePos, cam);
    });
    if (slot < 0) return false;
    // A slot whose _isRegen is not set only plays the wrong-move sound, but the tap still counts
    // as taken, so TapOutFire is not tried.
    if (_arrFireWood[slot]._isRegen) PutFirewood(slot);
    else PlayClickSound(SOUND_EFF_WRONG);
    return true;
}

void UIStage::TapOutFire() {
    if (!_fireOff || !_objFirePit || !_objFirePit->activeInHierarchy()) return;
    // A button or panel over the pit takes the tap itself.
    if (!platform::EventSystem::Current()->RaycastAll(_downMousePos).empty()) return;
    if (!platform::RectTransformUtility::RectangleContainsScreenPoint(_objFirePit->transform(), _downMousePos,
                                                                      platform::Camera::main()))
        return;
    PlayClickSound(SOUND_EFF_POPUP_NOTY);
    OpenGameEnd("", true);
}

void UIStage::CheckEditorInput() {
    using platform::Input::GetMouseButton;
    using platform::Input::GetMouseButtonDown;
    using platform::Input::GetMouseButtonUp;
    const Vec2 pointer = platform::Input::mousePosition();
    if (GetMouseButtonDown(0)) {
        _downMousePos = _currMousePos = pointer;
        if (UIMgr::Instance().GetPopupCount() == 0 && !TapFirewood()) TapOutFire();
    } else if (GetMouseButton(0)) {
        _downMousePos = _currMousePos = pointer;
    } else if (GetMouseButtonUp(0)) {
        _downMousePos = pointer;
    }
    if (GetMouseButtonDown(1)) {
        _downRMousePos = _currRMousePos = pointer;
    } else if (GetMouseButton(1)) {
        _downRMousePos = pointer;
        // A thousand units of pointer travel change the zoom by 1, so 200 add or take 0.2. The
        // length counts sideways movement too, but y alone decides the direction.
        const float step = (_downRMousePos - _currRMousePos).Length() / 1000.0f;
        if (_currRMousePos.y < _downRMousePos.y) _zoomScale = std::min(StageRules::kMaxZoom, _zoomScale + step);
        else _zoomScale = std::max(StageRules::kMinZoom, _zoomScale - step);
        if (_skinTransform) {
            platform::Vec3& scale = _skinTransform->localScale;
            scale = {_backSkinInitScale.x * _zoomScale, _backSkinInitScale.y * _zoomScale, scale.z};
        }
        CheckSkinBoundingBoxByScale();
        // Moving the reference along makes the next frame measure only the new travel.
        _currRMousePos = _downRMousePos;
    } else {
        if (platform::Input::GetKeyUp(platform::Key::F1)) platform::Time::SetTimeScale(platform::Time::timeScale() - 0.1f);
        if (platform::Input::GetKeyUp(platform::Key::F2)) platform::Time::SetTimeScale(platform::Time::timeScale() + 0.1f);
    }
}

void UIStage::CheckSkinBoundingBoxByScale() {
    if (!_skinTransform || !_objParentSkin) return;
    const platform::Rect rect = platform::RectLayout::Place(*_objParentSkin).localRect;
    const platform::Vec3& scale = _skinTransform->localScale;
    // The rectangle's size is multiplied by the scale here, so a caller that changes the zoom must
    // set localScale first. Only x is passed on below; the new y comes from the zoom and the two
    // sizes.
    const Vec2 halfSkin{rect.w * 0.5f * scale.x, rect.h * 0.5f * scale.y};
    const Vec2 at = StageRules::ClampSkinPosition(_skinTransform->localPosition.x, _zoomScale, halfSkin, _canvasSize);
    _skinTransform->localPosition = {at.x, at.y, _skinTransform->localPosition.z};
}

void UIStage::ResetSkinPosition() {
    _zoomScale = 1;
    if (!_skinTransform) return;
    _skinTransform->localPosition = {0, 0, 0};
    _skinTransform->localScale = _backSkinInitScale;
    _skinTransform->localEulerAngles = {0, 0, 0};
}

void UIStage::CheckSkinBoundingBox() {
    if (!_skinTransform) return;
    Vec2 down, curr;
    const Ref<platform::Camera> cam = platform::Camera::main();
    using platform::RectTransformUtility::ScreenPointToLocalPointInRectangle;
    // Both points are converted before the skin moves, because the conversion depends on its
    // transform. If either fails, the position is left alone.
    if (!ScreenPointToLocalPointInRectangle(*_skinTransform, _downMousePos, cam, down)) return;
    if (!ScreenPointToLocalPointInRectangle(*_skinTransform, _currMousePos, cam, curr)) return;
    const Vec2 move = down - curr;
    _skinTransform->localPosition.x -= move.x;
    _skinTransform->localPosition.y -= move.y;
    CheckSkinBoundingBoxByScale();
}

}  // namespace Framework::UI
