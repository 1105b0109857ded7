/*
 * Asks the player to confirm an action on an item: OK sends the parent a remove message and
 * closes, cancel only closes. RegisterControls finds the labels and blanks the name and message,
 * so text set before it has run is lost. Both handlers share one click flag, and whichever button
 * comes first decides the answer.
 */
#include "popups/UIPopupItemMsg.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scene/ClassRegistry.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupItemMsg, UIPopupItemMsg::kFullTypeName);

bool UIPopupItemMsg::RegisterControls() {
    _txtItemName = FindControl<platform::Label>("txt_itemname");
    if (_txtItemName) _txtItemName->SetText("");
    _txtMessage = FindControl<platform::Label>("txt_message");
    if (_txtMessage) _txtMessage->SetText("");
    _txtOk = FindControl<platform::Label>("txt_ok");
    _txtCancel = FindControl<platform::Label>("txt_cancel");
    _objOK = FindControl("btn_ok");
    ButtonAddListner("btn_ok", [this] { OnOkClick(); });
    _objCancel = FindControl("btn_cancel");
    ButtonAddListner("btn_cancel", [this] { OnCancelClick(); });
    return true;
}

// The listeners capture this, so they are taken off while the button references are still held;
// clearing those first would leave the loop nothing to work on.
void UIPopupItemMsg::UnRegisterControls() {
    for (const Ref<Object>& obj : {_objOK, _objCancel})
        if (obj)
            if (auto button = obj->GetComponent<platform::Button>()) button->onClick.RemoveAllListeners();
    _objOK = _objCancel = {};
    _txtMessage = _txtItemName = _txtOk = _txtCancel = {};
}

void UIPopupItemMsg::SetMessage(const std::string& szMessage) {
    if (_txtMessage) _txtMessage->SetText(LocalizationMgr::ApplyLineBreaks(szMessage));
}

// Unlike the message, the name is shown as given, with no line break conversion.
void UIPopupItemMsg::SetItemName(const std::string& szName) {
    if (_txtItemName) _txtItemName->SetText(szName);
}

void UIPopupItemMsg::SetButtonText(const std::string& szOk, const std::string& szCancel) {
    if (_txtOk) _txtOk->SetText(szOk);
    if (_txtCancel) _txtCancel->SetText(szCancel);
}

void UIPopupItemMsg::OnOkClick() {
    if (_clicked) return;
    _clicked = true;
    PlayClickSound(SOUND_EFF_BTN);
    // Carries the calling UI's id, or an empty string without a caller, and the slot index as the
    // value.
    SendToMessage(UI_MESSAGE_MSGBOX_REMOVE_ITEM, CallUI() ? CallUI()->UIID() : std::string(),
                  static_cast<int>(_itemSlotIDX));
    CloseThisPopup();
}

void UIPopupItemMsg::OnCancelClick() {
    if (_clicked) return;
    _clicked = true;
    PlayClickSound(SOUND_EFF_BTN);
    CloseThisPopup();
}

}  // namespace Framework::UI
