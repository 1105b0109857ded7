#pragma once
// Asks whether to take a placed item away from the fire. OK answers
// UI_MESSAGE_MSGBOX_REMOVE_ITEM with the item's slot; cancel only closes.
#include <vector>
#include <cstdint>
#include <string>

#include "game/Define.h"
#include "ui/UIPopupBase.h"

namespace Framework::UI {

class UIPopupItemMsg : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupItemMsg";
    std::string UIID() const override { return kFullTypeName; }
    std::vector<std::string> CloseButtons() const override { return {"btn_cancel"}; }

    bool RegisterControls() override;
    void UnRegisterControls() override;

    // A backslash-n in the message is a line break.
    void SetMessage(const std::string& szMessage);
    void SetItemName(const std::string& szName);
    void SetButtonText(const std::string& szOk, const std::string& szCancel);
    void SetItemSlotIDX(uint32_t itemIDX) { _itemSlotIDX = itemIDX; }

    void OnOkClick();
    void OnCancelClick();

    uint32_t ItemSlotIDX() const { return _itemSlotIDX; }

private:
    Ref<Object> _objOK;
    Ref<Object> _objCancel;
    DEFINE::LabelRef _txtMessage;
    DEFINE::LabelRef _txtItemName;
    DEFINE::LabelRef _txtOk;
    DEFINE::LabelRef _txtCancel;
    bool _clicked = false;
    uint32_t _itemSlotIDX = 0;
};

}  // namespace Framework::UI
