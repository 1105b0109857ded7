#include "popups/UIPopupGameEnd.h"

#include "ad/ADMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "scene/ClassRegistry.h"
#include "stage/StageRules.h"
#include "table/TableHelper.h"
#include "ui/LocalizationMgr.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupGameEnd, UIPopupGameEnd::kFullTypeName);

bool UIPopupGameEnd::OnEnter() {
    UIPopupBase::OnEnter();
    InitData();
    return true;
}

std::vector<UIPopupPlaceholder::ButtonSpec> UIPopupGameEnd::Buttons() const {
    return {{"btn_ad", "Watch Ad"}, {"btn_shop", "Fire Stone"}, {"btn_close", "Close"}};
}

bool UIPopupGameEnd::RegisterControls() {
    UIPopupPlaceholder::RegisterControls();
    ActiveControl("Loading", false);
    return true;
}

void UIPopupGameEnd::InitData() {
    const Table::ShopTable* row = Table::TableHelper::GetShopTable(COMMON_DEFINE::ITEM_FIRESTONE);
    if (!row) {
        platform::Log::Error("Shop Table Is Null : " + std::to_string(COMMON_DEFINE::ITEM_FIRESTONE));
        return;
    }
    _fireStoneItemPrice = static_cast<int>(row->m_dwPriceValue);
    const LocalizationMgr& texts = LocalizationMgr::Instance();
    if (auto ad = FindControl<platform::Label>("txt_ad")) ad->SetText(texts.GetStringByStringTable(STRING_2));
    if (auto shop = FindControl<platform::Label>("txt_shop")) shop->SetText(texts.GetStringByStringTable(STRING_37));
}

void UIPopupGameEnd::SetMessage(const std::string& szMessage) {
    const std::string offer = StageRules::FillPlaceholders(
        LocalizationMgr::Instance().GetStringByStringTable(STRING_50), {std::to_string(_fireStoneItemPrice)});
    SetMessageText(szMessage.empty() ? offer : szMessage + "\n\n" + offer);
}

void UIPopupGameEnd::OnButton(const std::string& name) {
    PlayClickSound(SOUND_EFF_BTN);
    if (name == "btn_ad") {
        // The popup stays open; the ad manager answers through it and closes
        // it. Without an answer the player may choose again.
        ActiveControl("Loading", true);
        ADMgr::Instance().ShowBanner();
        Ref<UIPopupGameEnd> me = self<UIPopupGameEnd>();
        ADMgr::Instance().RequestRewardAd(self<UIBase>(), [me] {
            if (!me) return;
            me->_clicked = false;
            me->ActiveControl("Loading", false);
        });
        return;
    }
    if (name == "btn_shop") {
        GameMgr& game = GameMgr::Instance();
        game.SetHappyPoint(game.HappyPoint() - _fireStoneItemPrice);
        game.SaveHappyPoint();
        SendToMessage(UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT, "", 0);
    }
    Close();
}

}  // namespace Framework::UI
