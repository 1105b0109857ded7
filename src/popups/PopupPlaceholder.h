#pragma once
// A plain popup body for popups whose own screens are still to come: when
// the popup's template is missing it builds a dark panel with the message
// label "txt_message" and the buttons it is given, so the game's flows
// (relight, confirm, quit) stay playable and testable meanwhile.
#include <string>
#include <utility>
#include <vector>

#include "game/Define.h"
#include "ui/UIPopupBase.h"

namespace Framework::UI {

class UIPopupPlaceholder : public UIPopupBase {
public:
    bool Initialize(const std::string& path, const Ref<Transform>& refParent) override;
    bool RegisterControls() override;

    // Message label text; a backslash-n in it is a line break.
    void SetMessageText(const std::string& text);
    // Captions of "txt_ok" and "txt_cancel", each only if its label exists.
    void SetButtonText(const std::string& szOk, const std::string& szCancel);

protected:
    struct ButtonSpec {
        std::string name;     // control name, e.g. "btn_ok"
        std::string caption;  // label "txt_" + the part after "btn_"
    };
    // The buttons the built body carries, in order.
    virtual std::vector<ButtonSpec> Buttons() const = 0;
    // A button of the body was clicked (after the first-click guard).
    virtual void OnButton(const std::string& name) = 0;
    // Sends code to the parent and closes the popup one frame later.
    void Answer(int code, int value = 0);
    void Close();
    // Shows or hides a control.
    void ShowControl(const std::string& name, bool on) { ActiveControl(name, on); }

    DEFINE::LabelRef _txtMessage;
    bool _clicked = false;

private:
    void BuildBody(const Ref<Transform>& refParent);
};

}  // namespace Framework::UI
