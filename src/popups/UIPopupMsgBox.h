#pragma once
// The general message box: a message with OK and cancel, or one confirm
// button. The answer goes to the parent as UI_MESSAGE_MSGBOX_OK, _CANCEL or
// _CONFIRM, with the caller's UIID, and the box closes one frame later.
#include <vector>
#include <string>

#include "game/Define.h"
#include "ui/UIPopupBase.h"

namespace Framework::UI {

class UIPopupMsgBox : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupMsgBox";
    std::string UIID() const override { return kFullTypeName; }
    std::vector<std::string> CloseButtons() const override { return {"btn_cancel", "btn_confirm"}; }
    std::vector<std::string> DefaultButtons() const override { return {"btn_ok", "btn_confirm"}; }

    bool OnEnter() override;
    bool RegisterControls() override;
    void UnRegisterControls() override;

    void SetMessageBoxType(DEFINE::eMessageBoxType eType);
    // Shows the buttons of the current type; an unknown type keeps them.
    void InitButtonByType();
    // A backslash-n in the message is a line break.
    void SetMessage(const std::string& szMessage);
    void SetButtonText(const std::string& szOk, const std::string& szCancel);
    void SetButtonConfirmText(const std::string& szConfirm);
    DEFINE::eMessageBoxType MessageBoxType() const { return _messageBoxType; }

    void OnOkClick();
    void OnCancelClick();
    void OnConfirmClick();

private:
    // The first answer wins; true when this one may go ahead.
    bool TakeClick();
    void Answer(int code);

    Ref<Object> _objOK;
    Ref<Object> _objCancel;
    Ref<Object> _objConfirm;
    DEFINE::LabelRef _txtMessage;
    DEFINE::LabelRef _txtOk;
    DEFINE::LabelRef _txtCancel;
    DEFINE::LabelRef _txtConfirm;
    bool _clicked = false;
    DEFINE::eMessageBoxType _messageBoxType = DEFINE::MESSAGEBOX_YES_NO;
};

}  // namespace Framework::UI
