#include "popups/UIPopupGameEnd.h"

#include "game/GameMgr.h"
#include "platform/core/Log.h"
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
    return {{"btn_shop", "Fire Stone"}, {"btn_close", "Close"}};
}

void UIPopupGameEnd::InitData() {
    const Table::ShopTable* row = Table::TableHelper::GetShopTable(COMMON_DEFINE::ITEM_FIRESTONE);
    if (!row) {
        platform::Log::Error("Shop Table Is Null : " + std::to_string(COMMON_DEFINE::ITEM_FIRESTONE));
        return;
    }
    _fireStoneItemPrice = static_cast<int>(row->m_dwPriceValue);
}

void UIPopupGameEnd::SetMessage(const std::string& szMessage) {
    const std::string offer = StageRules::FillPlaceholders(
        LocalizationMgr::Instance().GetStringByStringTable(STRING_50), {std::to_string(_fireStoneItemPrice)});
    SetMessageText(szMessage.empty() ? offer : szMessage + "\n\n" + offer);
}

void UIPopupGameEnd::OnButton(const std::string& name) {
    PlayClickSound(SOUND_EFF_BTN);
    if (name == "btn_shop") {
        GameMgr& game = GameMgr::Instance();
        game.SetHappyPoint(game.HappyPoint() - _fireStoneItemPrice);
        game.SaveHappyPoint();
        SendToMessage(UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT, "", 0);
    }
    Close();
}

}  // namespace Framework::UI
