/*
 * Runs the popup that offers two ways to relight the fire, a purchase with happy points or a
 * rewarded advertisement. OnEnter calls InitData, which stores the price and writes the captions
 * into the labels RegisterControls found. SetMessage builds its price line from that stored price,
 * so it belongs after InitData. The three button handlers go through TakeClick, and a purchase is
 * reported by message while an advertisement is left to the ad manager.
 */
#include "popups/UIPopupGameEnd.h"

#include <algorithm>

#include "ad/ADMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "popups/UIPopupStore.h"
#include "scene/ClassRegistry.h"
#include "stage/StageRules.h"
#include "table/TableHelper.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupGameEnd, UIPopupGameEnd::kFullTypeName);

bool UIPopupGameEnd::OnEnter() {
    UIPopupBase::OnEnter();
    InitData();
    return true;
}

bool UIPopupGameEnd::RegisterControls() {
    _txtMessage = FindControl<platform::Label>("txt_message");
    if (_txtMessage) _txtMessage->SetText("");
    _txtAd = FindControl<platform::Label>("txt_ad");
    _txtShop = FindControl<platform::Label>("txt_shop");
    ButtonAddListner("btn_ad", [this] { OnADClick(); });
    ButtonAddListner("btn_shop", [this] { OnShopClick(); });
    ButtonAddListner("btn_close", [this] { OnCloseClick(); });
    _objLoading = FindControl("Loading");
    // Waiting() reads this object's active state, so an indicator left showing would make
    // OnADClick return at once.
    if (_objLoading) _objLoading->SetActive(false);
    return true;
}

void UIPopupGameEnd::UnRegisterControls() {
    _objLoading = {};
    _txtMessage = _txtAd = _txtShop = {};
}

void UIPopupGameEnd::InitData() {
    const Table::ShopTable* row = Table::TableHelper::GetShopTable(COMMON_DEFINE::ITEM_FIRESTONE);
    if (!row) {
        platform::Log::Error("Shop Table Is Null : " + std::to_string(COMMON_DEFINE::ITEM_FIRESTONE));
        return;
    }
    // The table's price is unsigned and is capped before the cast: 3000000000 becomes 2147483647,
    // not a negative number.
    _fireStoneItemPrice = static_cast<int>(std::min<uint32_t>(row->m_dwPriceValue, INT32_MAX));
    const LocalizationMgr& texts = LocalizationMgr::Instance();
    if (_txtAd) _txtAd->SetText(texts.GetStringByStringTable(STRING_2));
    if (_txtShop) _txtShop->SetText(texts.GetStringByStringTable(STRING_37));
    // The price tag on the shop button, where the template has one.
    if (auto price = FindControl<platform::Label>("txt_price")) price->SetText(std::to_string(_fireStoneItemPrice));
}

void UIPopupGameEnd::SetMessage(const std::string& szMessage) {
    if (!_txtMessage) return;
    // The price line is table text too: its written line breaks break.
    const std::string priceLine = LocalizationMgr::ApplyLineBreaks(StageRules::FillPlaceholders(
        LocalizationMgr::Instance().GetStringByStringTable(STRING_50), {std::to_string(_fireStoneItemPrice)}));
    if (szMessage.empty()) _txtMessage->SetText(priceLine);
    else _txtMessage->SetText(LocalizationMgr::ApplyLineBreaks(szMessage) + "\n\n" + priceLine);
}

// One flag serves all three buttons, so after an accepted click the others do nothing, and the
// click sound plays once.
bool UIPopupGameEnd::TakeClick() {
    if (_clicked) return false;
    _clicked = true;
    PlayClickSound(SOUND_EFF_BTN);
    return true;
}

void UIPopupGameEnd::OnShopClick() {
    if (!TakeClick()) return;
    // The fire stone is sold on credit: the balance may go below zero.
    GameMgr& game = GameMgr::Instance();
    // Widened before the sign is turned: a price of 300 adds -300. The balance is saved before the
    // parent hears of the purchase.
    game.AddHappyPoint(-static_cast<int64_t>(_fireStoneItemPrice));
    game.SaveHappyPoint();
    SendToMessage(UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT, "", 0);
    CloseThisPopup();
}

void UIPopupGameEnd::OnADClick() {
    if (Waiting() || !TakeClick()) return;
    if (_objLoading) _objLoading->SetActive(true);
    if (!UIPopupStore::IsOpen()) ADMgr::Instance().ShowBanner();
    // The ad manager answers the stage through this popup and closes it.
    Ref<UIPopupGameEnd> me = self<UIPopupGameEnd>();
    // The callback holds a Ref and tests it before use, instead of relying on a bare this.
    ADMgr::Instance().RequestRewardAd(self<UIBase>(), [me] {
        if (me) me->OnAdUnavailable();
    });
}

// Both steps are needed: the indicator alone would block OnADClick, and the flag would block every
// button.
void UIPopupGameEnd::OnAdUnavailable() {
    if (_objLoading) _objLoading->SetActive(false);
    _clicked = false;
}

// While an advertisement is awaited the flag is still set, so this click is ignored.
void UIPopupGameEnd::OnCloseClick() {
    if (!TakeClick()) return;
    CloseThisPopup();
}

}  // namespace Framework::UI
