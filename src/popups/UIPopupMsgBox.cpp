#include "popups/UIPopupMsgBox.h"

#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "scene/ClassRegistry.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupMsgBox, UIPopupMsgBox::kFullTypeName);

bool UIPopupMsgBox::OnEnter() {
    UIPopupBase::OnEnter();
    InitButtonByType();
    return true;
}

std::vector<UIPopupPlaceholder::ButtonSpec> UIPopupMsgBox::Buttons() const {
    return {{"btn_ok", "OK"}, {"btn_cancel", "Cancel"}, {"btn_confirm", "OK"}};
}

void UIPopupMsgBox::SetMessageBoxType(eMessageBoxType eType) {
    _messageBoxType = eType;
    InitButtonByType();
}

void UIPopupMsgBox::InitButtonByType() {
    switch (_messageBoxType) {
        case MESSAGEBOX_CONFIRM:
            ShowControl("btn_ok", false);
            ShowControl("btn_cancel", false);
            ShowControl("btn_confirm", true);
            break;
        case MESSAGEBOX_YES_NO:
            ShowControl("btn_ok", true);
            ShowControl("btn_cancel", true);
            ShowControl("btn_confirm", false);
            break;
        default:
            platform::Log::Warning("Unknown MessageBox Type!");
            break;
    }
}

void UIPopupMsgBox::SetButtonConfirmText(const std::string& szConfirm) {
    if (auto confirm = FindControl<platform::Label>("txt_confirm")) confirm->SetText(szConfirm);
}

void UIPopupMsgBox::OnButton(const std::string& name) {
    if (name == "btn_ok") {
        PlayClickSound(SOUND_EFF_BTN);
        Answer(UI_MESSAGE_MSGBOX_OK);
    } else if (name == "btn_cancel") {
        Answer(UI_MESSAGE_MSGBOX_CANCEL);
    } else {
        PlayClickSound(SOUND_EFF_BTN);
        Answer(UI_MESSAGE_MSGBOX_CONFIRM);
    }
}

}  // namespace Framework::UI
