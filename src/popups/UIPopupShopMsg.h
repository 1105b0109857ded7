#pragma once
// The purchase popup the store opens for one item: its name, picture, price
// and a message. OK confirms the purchase to the store (only when the box is
// of the buy kind; with too few happy points it only closes), close cancels,
// and the advertisement button asks for a rewarded advertisement whose result
// reaches the store through this popup.
#include <vector>
#include <cstdint>
#include <memory>
#include <string>

#include "game/Define.h"
#include "ui/UIPopupBase.h"

namespace platform {
class Texture;
}

namespace Framework::UI {

class UIPopupShopMsg : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupShopMsg";
    std::string UIID() const override { return kFullTypeName; }
    std::vector<std::string> CloseButtons() const override { return {"btn_close"}; }
    // OK: buys, or with too few points only closes.
    std::vector<std::string> DefaultButtons() const override { return {"btn_ok"}; }

    bool RegisterControls() override;
    void UnRegisterControls() override;

    // A backslash-n in the message is a line break.
    void SetMessage(const std::string& szMessage);
    void SetItemName(const std::string& szName);
    void SetButtonText(const std::string& szOk);
    void SetItemSlotIDX(uint32_t itemIDX) { _itemSlotIDX = itemIDX; }
    // Only the answer changes; the buttons stay as they are.
    void SetMessageBoxType(DEFINE::eMessageBoxType eType) { _messageBoxType = eType; }
    // The item's picture and its price in the price strip, in the colour of
    // whether the player can pay it.
    void SetItemIcon(const std::shared_ptr<platform::Texture>& icon, uint32_t price, bool affordable);

    void OnOkClick();
    void OnCloseClick();
    void OnADClick();

    DEFINE::eMessageBoxType MessageBoxType() const { return _messageBoxType; }
    uint32_t ItemSlotIDX() const { return _itemSlotIDX; }

private:
    // The first answer wins; true when this one may go ahead.
    bool TakeClick();
    std::string CallerID() const;

    Ref<Object> _objOK;
    Ref<Object> _objLoading;
    DEFINE::LabelRef _txtMessage;
    DEFINE::LabelRef _txtItemName;
    DEFINE::LabelRef _txtOk;
    bool _clicked = false;
    uint32_t _itemSlotIDX = 0;
    DEFINE::eMessageBoxType _messageBoxType = DEFINE::MESSAGEBOX_BUY;
};

}  // namespace Framework::UI
