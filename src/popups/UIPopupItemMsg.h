#pragma once
// Asks whether to remove a placed item; OK answers UI_MESSAGE_MSGBOX_REMOVE_ITEM
// with the item's slot.
#include "popups/PopupPlaceholder.h"

namespace Framework::UI {

class UIPopupItemMsg : public UIPopupPlaceholder {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupItemMsg";
    std::string UIID() const override { return kFullTypeName; }

    void SetMessage(const std::string& szMessage) { SetMessageText(szMessage); }
    void SetItemName(const std::string& szName) { _itemName = szName; }
    void SetItemSlotIDX(uint32_t itemIDX) { _itemSlotIDX = itemIDX; }

protected:
    std::vector<ButtonSpec> Buttons() const override { return {{"btn_ok", "Remove"}, {"btn_cancel", "Keep"}}; }
    void OnButton(const std::string& name) override;

private:
    std::string _itemName;
    uint32_t _itemSlotIDX = 0;
};

}  // namespace Framework::UI
