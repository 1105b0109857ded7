// Answers from popups and the ad manager, the result boxes, the quit
// question on the back key, the store and the menu buttons.
#include <algorithm>

#include "app/GameApp.h"
#include "game/GameMgr.h"
#include "platform/core/Engine.h"
#include "popups/UIPopupMsgBox.h"
#include "popups/UIPopupOption.h"
#include "popups/UIPopupStore.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;
using namespace StageView;

namespace {
// Turns the answers of popups and ads into changes on the stage, and opens the message boxes and
// the store. ReceiveMessage is the way in: it changes the stage right away and leaves the result
// boxes to sequences that wait this many seconds first. The meaning of its nValue depends on the
// message: an index into the shop list for a purchase, a slot number for a removal. The quit
// question is tracked by _openExit and _quitBox, which OnUpdate checks before the back key may ask
// again.
constexpr float kResultBoxDelay = 0.1f;

std::string StringText(int row) { return LocalizationMgr::Instance().GetStringByStringTable(static_cast<uint32_t>(row)); }
}  // namespace

void UIStage::ReceiveMessage(int nMessage, const std::string& szCallUID, int nValue) {
    (void)szCallUID;
    switch (nMessage) {
        case UI_MESSAGE_AD_REWARDAD:
            StartSequence(ADResultMessageBox());
            // The fire burns again at once and does not wait for the result box to be shown or
            // closed.
            RelightFire();
            break;
        case UI_MESSAGE_MSGBOX_OK:
            // Saved before the request to quit, so the latest state is not lost with the program.
            GameMgr::Instance().SaveData();
            ApplicationQuit();
            _openExit = false;
            break;
        case UI_MESSAGE_MSGBOX_CANCEL:
            _openExit = false;
            break;
        case UI_MESSAGE_MSGBOX_BUY_ITEM_EQUP: {
            PlayClickSound(SOUND_EFF_ITEM_PURCHASE);
            const auto& shop = GameMgr::Instance().ShopItems();
            // An index outside the list, such as 5 in a list of five, gives a null row, which
            // MakeItem and PlayItemFX both ignore.
            const Table::ItemTable* row =
                nValue >= 0 && static_cast<size_t>(nValue) < shop.size() ? shop[nValue]._itemTable : nullptr;
            // The 0 asks for the item's full time from its row, and true records it in the game
            // data as a new item.
            MakeItem(row, 0, true);
            PlayItemFX(row);
            // MakeItem does not do this itself; without it the new item would not shorten the
            // firewood's regeneration.
            UpdateFirewoodRegenTimeByItem();
            // The spot chosen for the purchase is chosen no more: the next
            // tap on it shows the new item's tag.
            _currClickSlotIDX = -1;
            break;
        }
        case UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT:
            PlayClickSound(SOUND_EFF_ITEM_PURCHASE);
            StartSequence(BuyItemResultMessageBox(UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT));
            RelightFire();
            break;
        case UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA:
            PlayClickSound(SOUND_EFF_ITEM_PURCHASE);
            StartSequence(BuyItemResultMessageBox(UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA));
            // Recalculates the regeneration time itself, so no further call is needed here.
            AddBuffItem(BUFF_UMBRELLA);
            break;
        case UI_MESSAGE_MSGBOX_REMOVE_ITEM:
            RemoveItem(static_cast<uint32_t>(nValue));
            break;
        case UI_MESSAGE_MSGBOX_GOTO_SHOP:
            StartSequence(GotoShop());
            break;
        case UI_MESSAGE_MSGBOX_SLOT_RESET:
            _currClickSlotIDX = -1;
            break;
        case UI_MESSAGE_AD_REWARDAD_STOP:
            StartSequence(ADStopResultMessageBox());
            break;
        default:
            break;
    }
}

// Makes a box with a single confirm button. The result is empty if the popup could not be opened,
// and callers that go on using it must test for that.
Ref<UIPopupBase> UIStage::OpenConfirmBox(const Ref<UIBase>& parent, const std::string& message) {
    auto box = OpenPopup("UIPopupMsgBox", parent).As<UIPopupMsgBox>();
    if (!box) return {};
    box->SetMessageBoxType(MESSAGEBOX_CONFIRM);
    box->SetMessage(message);
    box->SetButtonConfirmText(StringText(STRING_20));
    return box;
}

// Takes the current UI as parent at the time of the call, which is after the delay and may differ
// from the one that was in front when the message arrived.
void UIStage::OpenResultBox(const std::string& message) {
    // It comes a moment after what the player did, or by itself.
    if (Ref<UIPopupBase> box = OpenConfirmBox(UIMgr::Instance().CurrentUI(), message)) box->HoldTouchesBriefly();
}

// The text is chosen before the wait and kept in the sequence. An unknown type is not dropped but
// shown with its number.
platform::Sequence UIStage::BuyItemResultMessageBox(int nMessageType) {
    std::string message;
    if (nMessageType == UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA) message = StringText(STRING_19);
    else if (nMessageType == UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT) message = StringText(STRING_18);
    else message = "Unknown Message Type : " + std::to_string(nMessageType);
    co_await platform::WaitSeconds(kResultBoxDelay);
    OpenResultBox(message);
}

platform::Sequence UIStage::ADResultMessageBox() {
    const std::string message = StringText(STRING_21);
    co_await platform::WaitSeconds(kResultBoxDelay);
    // Played after the wait so that it comes together with the box; a purchase has already had its
    // sound in ReceiveMessage.
    PlayClickSound(SOUND_EFF_POPUP_NOTY);
    OpenResultBox(message);
}

platform::Sequence UIStage::ADStopResultMessageBox() {
    const std::string message = StringText(STRING_51);
    co_await platform::WaitSeconds(kResultBoxDelay);
    PlayClickSound(SOUND_EFF_POPUP_NOTY);
    OpenResultBox(message);
}

void UIStage::OpenQuitQuestion() {
    auto box = OpenPopup("UIPopupMsgBox", UIMgr::Instance().CurrentUI()).As<UIPopupMsgBox>();
    if (!box) return;
    box->SetMessage(StringText(STRING_QUIT_MESSAGE));
    box->SetButtonText(StringText(STRING_QUIT_OK), StringText(STRING_QUIT_CANCEL));
    // Set only when a box is really there. It stops OnUpdate, which tests whether the key is held,
    // from opening another question on each frame.
    _openExit = true;
    _quitBox = box;
}

// Looks for the box in the popup stack, because _quitBox keeps its reference after the popup has
// closed and so proves nothing by itself.
bool UIStage::QuitQuestionStillOpen() const {
    if (!_quitBox || !UIMgr::Exists()) return false;
    const auto& stack = UIMgr::Instance().PopupStack();
    return std::find(stack.begin(), stack.end(), _quitBox) != stack.end();
}

// Puts the stage into its store view and adds the store popup. GotoShop passes true and 0, while a
// tap on a spot sets up the open store with false and that spot's number.
void UIStage::OpenShop(bool bAllShow, int nSlotIndex) {
    SetShopComponent(true);
    PlayClickSound(SOUND_EFF_BTN);
    auto store = UIMgr::Instance().AddUIPopup("UIPopupStore").As<UIPopupStore>();
    if (!store) return;
    store->SetParentUI(self<UIBase>());
    store->InitShop(bAllShow, nSlotIndex);
}

platform::Sequence UIStage::GotoShop() {
    co_await platform::WaitSeconds(kResultBoxDelay);
    OpenShop(true, 0);
}

void UIStage::OnBtnClickMenu() {
    PlayClickSound(SOUND_EFF_BTN);
    if (!_objMenu) return;
    // The new state is the opposite of the menu's present one, and the game info is set to the
    // same value, so both appear and vanish together.
    const bool on = !_objMenu->activeSelf();
    _objMenu->SetActive(on);
    Show(_objGameInfo, on);
}

void UIStage::OnBtnClickSetting() {
    PlayClickSound(SOUND_EFF_MENU);
    // Added directly and not through OpenPopup, so this popup gets a parent but no call UI here.
    if (auto options = UIMgr::Instance().AddUIPopup("UIPopupOption").As<UIPopupOption>())
        options->SetParentUI(self<UIBase>());
}

void UIStage::OnBtnClickView() { OnBtnClickScreenshot(); }

void UIStage::ApplicationReStart() { GameApp::LoadLevel(0); }

}  // namespace Framework::UI
