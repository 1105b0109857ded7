#pragma once
// The general message box: a message with OK and cancel, or one confirm
// button. Answers UI_MESSAGE_MSGBOX_OK, _CANCEL or _CONFIRM to its parent.
#include "popups/PopupPlaceholder.h"

namespace Framework::UI {

class UIPopupMsgBox : public UIPopupPlaceholder {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupMsgBox";
    std::string UIID() const override { return kFullTypeName; }
    bool OnEnter() override;

    void SetMessageBoxType(DEFINE::eMessageBoxType eType);
    void InitButtonByType();
    void SetMessage(const std::string& szMessage) { SetMessageText(szMessage); }
    void SetButtonConfirmText(const std::string& szConfirm);
    DEFINE::eMessageBoxType MessageBoxType() const { return _messageBoxType; }

protected:
    std::vector<ButtonSpec> Buttons() const override;
    void OnButton(const std::string& name) override;

private:
    DEFINE::eMessageBoxType _messageBoxType = DEFINE::MESSAGEBOX_YES_NO;
};

}  // namespace Framework::UI
