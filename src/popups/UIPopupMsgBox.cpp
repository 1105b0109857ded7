/*
 * Shows a message with either an OK and cancel pair or a single confirm button, and passes the
 * player's answer on. RegisterControls looks up the labels and buttons, and OnEnter and
 * SetMessageBoxType show the buttons that fit the type. The text setters write straight to the
 * labels, so they take effect only after RegisterControls. Each click handler goes through
 * TakeClick and then Answer, which sends the code and closes the box.
 */
#include "popups/UIPopupMsgBox.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scene/ClassRegistry.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupMsgBox, UIPopupMsgBox::kFullTypeName);

// The type may be set before or after entering, since SetMessageBoxType arranges the buttons
// again. A box whose type was not set shows OK and cancel, the default.
bool UIPopupMsgBox::OnEnter() {
    UIPopupBase::OnEnter();
    InitButtonByType();
    return true;
}

bool UIPopupMsgBox::RegisterControls() {
    _txtMessage = FindControl<platform::Label>("txt_message");
    // Clears the template's text, so a box opened without SetMessage shows none.
    if (_txtMessage) _txtMessage->SetText("");
    _txtOk = FindControl<platform::Label>("txt_ok");
    _txtConfirm = FindControl<platform::Label>("txt_confirm");
    _txtCancel = FindControl<platform::Label>("txt_cancel");
    _objOK = FindControl("btn_ok");
    _objCancel = FindControl("btn_cancel");
    _objConfirm = FindControl("btn_confirm");
    ButtonAddListner("btn_ok", [this] { OnOkClick(); });
    ButtonAddListner("btn_cancel", [this] { OnCancelClick(); });
    ButtonAddListner("btn_confirm", [this] { OnConfirmClick(); });
    return true;
}

void UIPopupMsgBox::UnRegisterControls() {
    // The listeners hold a plain this, so they come off before the references that lead to the
    // buttons are dropped.
    for (const Ref<Object>& obj : {_objOK, _objCancel, _objConfirm})
        if (obj)
            if (auto button = obj->GetComponent<platform::Button>()) button->onClick.RemoveAllListeners();
    _objOK = _objCancel = _objConfirm = {};
    _txtMessage = _txtOk = _txtCancel = _txtConfirm = {};
}

void UIPopupMsgBox::SetMessageBoxType(eMessageBoxType eType) {
    _messageBoxType = eType;
    InitButtonByType();
}

void UIPopupMsgBox::InitButtonByType() {
    // A button the layout lacks is skipped.
    auto show = [](const Ref<Object>& obj, bool on) {
        if (obj) obj->SetActive(on);
    };
    switch (_messageBoxType) {
        case MESSAGEBOX_CONFIRM:
            show(_objOK, false);
            show(_objCancel, false);
            show(_objConfirm, true);
            break;
        case MESSAGEBOX_YES_NO:
            show(_objOK, true);
            show(_objCancel, true);
            show(_objConfirm, false);
            break;
        default:
            platform::Log::Warning("Unknown MessageBox Type!");
            break;
    }
}

void UIPopupMsgBox::SetMessage(const std::string& szMessage) {
    if (_txtMessage) _txtMessage->SetText(LocalizationMgr::ApplyLineBreaks(szMessage));
}

void UIPopupMsgBox::SetButtonText(const std::string& szOk, const std::string& szCancel) {
    if (_txtOk) _txtOk->SetText(szOk);
    if (_txtCancel) _txtCancel->SetText(szCancel);
}

void UIPopupMsgBox::SetButtonConfirmText(const std::string& szConfirm) {
    if (_txtConfirm) _txtConfirm->SetText(szConfirm);
}

// Nothing in this class clears the flag again, so one box gives at most one answer, even if OK and
// cancel are both hit before it has gone.
bool UIPopupMsgBox::TakeClick() {
    if (_clicked) return false;
    _clicked = true;
    return true;
}

// Without a caller the message carries an empty UIID. It is sent before the close is asked for.
void UIPopupMsgBox::Answer(int code) {
    SendToMessage(code, CallUI() ? CallUI()->UIID() : std::string(), 0);
    CloseThisPopup();
}

void UIPopupMsgBox::OnOkClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
    Answer(UI_MESSAGE_MSGBOX_OK);
}

void UIPopupMsgBox::OnCancelClick() {
    if (!TakeClick()) return;
    Answer(UI_MESSAGE_MSGBOX_CANCEL);
}

void UIPopupMsgBox::OnConfirmClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
    Answer(UI_MESSAGE_MSGBOX_CONFIRM);
}

}  // namespace Framework::UI
