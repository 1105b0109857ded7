/*
 * Builds a popup, gives its canvas a drawing depth and closes it through UIMgr. The depth counter
 * is shared by the popups and moves on in OnEnter; Terminate starts it over once the manager's
 * stack is empty, so the manager has to unstack a popup before terminating it.
 */
#include "ui/UIPopupBase.h"

#include "game/Define.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Canvas.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;

bool UIPopupBase::Initialize(const std::string& path, const Ref<Transform>& refParent) {
    if (!UIBase::Initialize(path, refParent)) {
        Log::Error("UIPopupBase Init fail!!");
        return false;
    }
    RegisterControls();
    return true;
}

void UIPopupBase::Terminate() {
    UnRegisterControls();
    if (!UIMgr::Exists() || UIMgr::Instance().GetPopupCount() == 0) _popupID = DEFINE::COMMON_DEFINE::MIN_POPUP_INDEX;
    UIBase::Terminate();
}

void UIPopupBase::CloseThisPopup() {
    if (UIMgr::Exists()) StartSequence(UIMgr::Instance().ClosePopupSequence(self<UIPopupBase>()));
}

void UIPopupBase::HoldTouchesBriefly() {
    Ref<Object> over = FindControl("Canvas");
    if (!over) over = _objRoot;
    if (!over) return;
    if (_touchHold) Object::Destroy(_touchHold);
    // The last child draws and is hit above the rest of the popup.
    _touchHold = Object::Create("TouchHold", over->transformRef());
    Transform& t = _touchHold->transform();
    t.isRect = true;
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.sizeDelta = {0, 0};
    t.localPosition = {0, 0, 0};
    Ref<platform::Image> cover = _touchHold->AddComponent<platform::Image>();
    cover->color = platform::Color::Clear();
    // The cover is clear but still a raycast target, which is what makes it take the touches.
    cover->raycastTarget = true;
    StartSequence(LiftTouchHold(platform::Time::realtimeSinceStartup() + kUnaskedHoldSeconds));
}

platform::Sequence UIPopupBase::LiftTouchHold(double until) {
    // Counts real time, so a changed game speed does not alter the wait. The tiny tolerance lets a
    // clock that lands on the deadline with a rounding error pass.
    co_await platform::WaitUntil([until] { return platform::Time::realtimeSinceStartup() >= until - 1e-9; });
    if (_touchHold) Object::Destroy(_touchHold);
    // Emptying the reference makes HoldsTouches false, and UIMgr::PressPopupKeys lets Escape and
    // Enter through again.
    _touchHold.Reset();
}

bool UIPopupBase::OnEnter() {
    Log::Info("UIPopupBase -> OnEnter In");
    Ref<Object> canvasObj = FindControl("Canvas");
    // A popup without a "Canvas" control still enters, but takes no depth.
    if (!canvasObj) return true;
    if (Ref<platform::Canvas> canvas = canvasObj->GetComponent<platform::Canvas>()) {
        canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(platform::Camera::main());
        _popupIDOfThis = _popupID;
        _popupID += 1;
        canvas->SetSortingOrder(_popupIDOfThis);
        // The depth just given may equal the maximum: with a maximum of 100, this popup gets 100,
        // the counter reaches 101 and goes back to the minimum.
        if (_popupID > DEFINE::COMMON_DEFINE::MAX_POPUP_INDEX) _popupID = DEFINE::COMMON_DEFINE::MIN_POPUP_INDEX;
    }
    return true;
}

}  // namespace Framework::UI
