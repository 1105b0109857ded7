/*
 * Presents one shop item and turns the player's choice into a message for its parent. The store
 * creates the popup, sets its parent and caller, then fills in texts, picture and kind through the
 * setters, which need the controls found by RegisterControls. OK and close each end the popup,
 * while the advertisement button keeps it open and waiting. The flag _clicked is shared by all
 * three, so only one of them can be under way.
 */
#include "popups/UIPopupShopMsg.h"

#include "ad/ADMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "popups/UIPopupStore.h"
#include "scene/ClassRegistry.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupShopMsg, UIPopupShopMsg::kFullTypeName);

bool UIPopupShopMsg::RegisterControls() {
    _txtItemName = FindControl<platform::Label>("txt_itemname");
    if (_txtItemName) _txtItemName->SetText("");
    _txtMessage = FindControl<platform::Label>("txt_message");
    if (_txtMessage) _txtMessage->SetText("");
    _txtOk = FindControl<platform::Label>("txt_ok");
    _objOK = FindControl("btn_ok");
    ButtonAddListner("btn_ok", [this] { OnOkClick(); });
    ButtonAddListner("btn_ad", [this] { OnADClick(); });
    ButtonAddListner("btn_close", [this] { OnCloseClick(); });
    _objLoading = FindControl("Loading");
    // Hidden at the start because OnADClick reads its active state as a sign that a request is
    // already running.
    if (_objLoading) _objLoading->SetActive(false);
    return true;
}

void UIPopupShopMsg::UnRegisterControls() {
    for (const char* name : {"btn_ok", "btn_ad", "btn_close"})
        if (auto button = FindControl<platform::Button>(name)) button->onClick.RemoveAllListeners();
    _objOK = _objLoading = {};
    _txtMessage = _txtItemName = _txtOk = {};
}

void UIPopupShopMsg::SetMessage(const std::string& szMessage) {
    if (_txtMessage) _txtMessage->SetText(LocalizationMgr::ApplyLineBreaks(szMessage));
}

void UIPopupShopMsg::SetItemName(const std::string& szName) {
    if (_txtItemName) _txtItemName->SetText(szName);
}

void UIPopupShopMsg::SetButtonText(const std::string& szOk) {
    if (_txtOk) _txtOk->SetText(szOk);
}

// Uses the store's own helpers, so the price has the same colours here as in the grid. A null icon
// leaves the current picture, as ShowTexture then does nothing.
void UIPopupShopMsg::SetItemIcon(const std::shared_ptr<platform::Texture>& icon, uint32_t price, bool affordable) {
    UIPopupStore::ShowTexture(FindControl<platform::Image>("img_item"), icon);
    if (auto label = FindControl<platform::Label>("txt_price")) {
        label->SetText(std::to_string(price));
        label->color = UIPopupStore::AffordabilityColor(affordable);
    }
}

bool UIPopupShopMsg::TakeClick() {
    if (_clicked) return false;
    _clicked = true;
    return true;
}

std::string UIPopupShopMsg::CallerID() const { return CallUI() ? CallUI()->UIID() : std::string(); }

void UIPopupShopMsg::OnOkClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
    // A box of the confirm kind has nothing to buy, so its OK sends no message.
    if (_messageBoxType == MESSAGEBOX_BUY) SendToMessage(UI_MESSAGE_MSGBOX_OK, CallerID(), 0);
    CloseThisPopup();
}

void UIPopupShopMsg::OnCloseClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
    // The cancel message also makes the store forget which item was clicked.
    SendToMessage(UI_MESSAGE_MSGBOX_CANCEL, CallerID(), 0);
    CloseThisPopup();
}

void UIPopupShopMsg::OnADClick() {
    // TakeClick is not enough here, since a visible loading sign must block a second request too.
    // Setting _clicked then holds back OK and close while the advertisement is awaited; the
    // callback below lifts that when none comes.
    if (_clicked || (_objLoading && _objLoading->activeSelf())) return;
    _clicked = true;
    PlayClickSound(SOUND_EFF_BTN);
    if (_objLoading) _objLoading->SetActive(true);
    if (!UIPopupStore::IsOpen()) ADMgr::Instance().ShowBanner();
    // The callback can run much later, so it works through this reference and tests it before
    // touching the popup.
    Ref<UIPopupShopMsg> self = this->self<UIPopupShopMsg>();
    ADMgr::Instance().RequestRewardAd(self, [self] {
        // No advertisement this time: the player may try again or close.
        if (!self) return;
        if (self->_objLoading) self->_objLoading->SetActive(false);
        self->_clicked = false;
    });
}

}  // namespace Framework::UI
