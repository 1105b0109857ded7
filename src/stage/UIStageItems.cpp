// Placed items around the fire, the item slot buttons of the store view,
// and the buff slots (the umbrella).
#include "ad/ADMgr.h"
#include "app/ResourceMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "popups/UIPopupItemMsg.h"
#include "popups/UIPopupStore.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "table/TableHelper.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;
using namespace DEFINE;
using namespace StageView;
using Table::TableHelper;

namespace {
// Places items around the fire, ages and removes them, and shows the slots' state in the store
// view, with the umbrella buff alongside. Slots count from 1 in _dicItem and in the calls but from
// 0 in the arrays, hence the many "slot - 1"; here slot 0 wraps to the largest unsigned value and
// fails the same comparison as one that is too high. Changes to _dicItem are mirrored in GameMgr,
// which saves them. Items and the umbrella both affect firewood regeneration; MakeItem leaves that
// recalculation to its caller, while RemoveItem and the buff methods do it themselves.
bool SlotInRange(uint32_t slot) { return slot - 1u < static_cast<uint32_t>(COMMON_DEFINE::MAX_IMTE_SLOT); }
}  // namespace

void UIStage::MakeItem(const Table::ItemTable* row, float remainTime, bool bAddGameData) {
    if (!row) return;
    GameMgr& game = GameMgr::Instance();
    const uint32_t s = row->m_dwSlot;
    // A slot holds one item, so the earlier one leaves the game data, the scene and the dictionary
    // first. The pointer must not be used after the erase.
    if (stItem* old = _dicItem.Find(s)) {
        game.RemoveItem(old->_itemIDX);
        if (old->_objItem) Object::Destroy(old->_objItem);
        _dicItem.Erase(s);
    }
    Ref<Object> obj = ResourceMgr::Instance().InstantiateUI(row->m_szPrefabPath);
    if (!obj) return;
    // Tested before the first use of s - 1 as an index. Nothing holds the new object yet, so it
    // has to be destroyed on this way out.
    if (!SlotInRange(s)) {
        Log::Error("Item Slot IDX is wrong! : " + std::to_string(s - 1u));
        Object::Destroy(obj);
        return;
    }
    stItem item;
    item.Init();
    item._objItem = obj;
    if (const Ref<Object>& anchor = _itemAttachSlot[s - 1]) obj->transform().SetParent(anchor->transformRef(), false);
    // Reset after the parent is set, so the values are relative to the anchor and the item sits
    // exactly on it.
    obj->transform().localPosition = {0, 0, 0};
    obj->transform().localScale = {1, 1, 1};
    obj->transform().localEulerAngles = {0, 0, 0};
    item._imgItem = obj->GetComponent<platform::Image>();
    // The picture may sit on a child of the prefab; UpdateItemTime needs it to fade the item.
    if (!item._imgItem) item._imgItem = obj->GetComponentInChildren<platform::Image>(true);
    item._itemIDX = static_cast<int>(row->m_dwIndex);
    item._itemName = LocalizationMgr::Instance().GetStringByStringTable(row->m_dwNameidx);
    // A time above zero is kept, as for an item with some time already used; zero or less means a
    // full one. With a row value of 600, passing 0 gives 600 and passing 42.5 gives 42.5.
    item._remainTime = remainTime > 0 ? remainTime : static_cast<float>(row->m_dwValue);
    item._slotIDX = s;
    item._value2 = row->m_dwValue2;
    // Stored before the marker is updated, because ShowSlotMarker looks the item up to decide
    // whether the spot is empty.
    _dicItem.Set(s, item);
    ShowSlotMarker(s);
    if (bAddGameData) game.AddItem(item._itemIDX, platform::TruncToInt(item._remainTime));
    game.SaveItemData();
}

// Repeats the row and slot tests of MakeItem, since the purchase calls both with the same row even
// when MakeItem has refused it.
void UIStage::PlayItemFX(const Table::ItemTable* row) {
    if (!row) return;
    if (!SlotInRange(row->m_dwSlot)) {
        Log::Error("Item Slot IDX is wrong! : " + std::to_string(row->m_dwSlot - 1u));
        return;
    }
    const Ref<Object>& anchor = _itemAttachSlot[row->m_dwSlot - 1];
    EffectMgr::Instance().PlayEffect("Prefabs/fx/Item_Born", anchor ? anchor->transformRef() : Ref<Transform>(),
                                     {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, EFFECT_TYPE_FIX, false);
}

// Returns null for an empty slot, and for a negative one, which turns into a large unsigned key.
// The pointer leads into _dicItem, so it must not be kept across a removal of that item.
const stItem* UIStage::GetItem(int slot) const {
    return _dicItem.Find(static_cast<uint32_t>(slot));
}

void UIStage::UpdateItemTime() {
    GameMgr& game = GameMgr::Instance();
    const float dt = platform::Time::smoothDeltaTime();
    for (auto it = _dicItem.begin(); it != _dicItem.end(); ++it) {
        stItem& item = it->second;
        item._remainTime -= dt;
        if (item._remainTime <= 0) {
            if (item._objItem) Object::Destroy(item._objItem);
            game.RemoveItem(item._itemIDX);
            game.SaveItemData();
            // Copied out first: after the erase the iterator is no longer valid, which is also why
            // the loop is left instead of continued.
            const uint32_t slot = it->first;
            _dicItem.Erase(it);
            ShowSlotTag(slot, false);
            ShowSlotMarker(slot);
            return;  // the rest age from the next frame
        }
        SetAlpha(item._imgItem, StageRules::ItemAlpha(item._remainTime));
        // The game data gets whole seconds, cut and not rounded: 12.7 is stored as 12. The exact
        // value lives on in the item.
        game.UpdateItem(item._itemIDX, platform::TruncToInt(item._remainTime));
        game.SaveItemData();
    }
}

void UIStage::RemoveItem(uint32_t nValue) {
    stItem* item = _dicItem.Find(nValue);
    if (!item) return;
    GameMgr& game = GameMgr::Instance();
    if (item->_objItem) Object::Destroy(item->_objItem);
    // The item is still read here, so the erase has to come after this.
    game.RemoveItem(item->_itemIDX);
    game.SaveItemData();
    _dicItem.Erase(nValue);
    // An empty spot has nothing to remove, selected or not.
    ShowSlotTag(nValue, false);
    ShowSlotMarker(nValue);
    // Runs after the erase, so that the removed item's share is no longer in the sum.
    UpdateFirewoodRegenTimeByItem();
}

// Switches the delete button and the name together. The name's text is not set here;
// OnSlotPosClick fills it in before showing the tag.
void UIStage::ShowSlotTag(uint32_t slot, bool on) {
    if (!SlotInRange(slot)) return;
    const stSlotInfo& info = _itemSlotInfo[slot - 1];
    if (info._btnItemDel) info._btnItemDel->object().SetActive(on);
    Show(info._txtItemName, on);
}

void UIStage::ShowSlotMarker(uint32_t slot) {
    if (!SlotInRange(slot)) return;
    const ButtonRef& marker = _itemSlotInfo[slot - 1]._btnSlotPos;
    if (!marker) return;
    // The spot stays tappable under the item: only its look goes.
    const bool empty = GetItem(static_cast<int>(slot)) == nullptr;
    if (auto img = marker->object().GetComponent<platform::Image>()) img->color.a = empty ? 1.0f : 0.0f;
    if (Object* caption = marker->object().FindInSubtree("caption")) caption->SetActive(empty);
}

// Swaps the stage's own display for the item slots, or back. Opening starts with the tags off and
// the markers matched to what is placed; closing needs neither, as the slot objects are hidden
// whole.
void UIStage::SetShopComponent(bool isOpen) {
    Show(_objGameInfo, !isOpen);
    Show(_objGameButtons, !isOpen);
    for (uint32_t slot = 1; slot <= _itemSlotInfo.size(); ++slot) {
        Show(_itemSlotInfo[slot - 1]._objSlot, isOpen);
        if (isOpen) {
            ShowSlotTag(slot, false);
            ShowSlotMarker(slot);
        }
    }
    if (isOpen) ADMgr::Instance().HideBanner();
    else ADMgr::Instance().ShowBanner();
    _shopOpen = isOpen;
}

// Works only while the store popup exists; otherwise the tap does nothing beyond its sound. The
// store is then set up again for the tapped spot.
void UIStage::OnSlotPosClick(int nIDX) {
    PlayClickSound(SOUND_EFF_BTN);
    Ref<UIPopupBase> found = UIMgr::Instance().FindUIPopup(UIPopupStore::kFullTypeName);
    auto store = found.As<UIPopupStore>();
    if (!store) return;
    store->SetParentUI(self<UIBase>());
    store->SetCallUI(self<UIBase>());
    store->InitShop(false, nIDX);

    // Another spot takes the tag off the one chosen before, also when the
    // new spot is empty; an occupied spot shows its own.
    const bool empty = GetItem(nIDX) == nullptr;
    // Zero or less means that no spot is chosen. With 2 chosen, a tap on an occupied 3 hides the
    // tag of 2 and shows that of 3; a second tap on 3 changes neither.
    const bool other = _currClickSlotIDX > 0 && nIDX != _currClickSlotIDX;
    if (other) ShowSlotTag(static_cast<uint32_t>(_currClickSlotIDX), false);
    if (!empty && (other || _currClickSlotIDX <= 0) && SlotInRange(static_cast<uint32_t>(nIDX))) {
        SetLabel(_itemSlotInfo[nIDX - 1]._txtItemName, GetItem(nIDX)->_itemName);
        ShowSlotTag(static_cast<uint32_t>(nIDX), true);
    }
    _currClickSlotIDX = nIDX;
}

// Shows what is left of a placed item. The time is read once, when the box opens, and the box is
// given the slot number to know which item it is about.
void UIStage::OnClickItemSlot(uint32_t slotIDX) {
    const stItem* item = GetItem(static_cast<int>(slotIDX));
    if (!item) return;
    PlayClickSound(SOUND_EFF_WRONG);
    PlayClickSound(SOUND_EFF_POPUP);
    auto box = OpenPopup("UIPopupItemMsg", self<UIBase>()).As<UIPopupItemMsg>();
    if (!box) return;
    const LocalizationMgr& texts = LocalizationMgr::Instance();
    // Hours, minutes and seconds, like the store's and the game end's times.
    box->SetMessage(BurnTimeText(item->_remainTime, STRING_ITEM_LEFT_HMS, STRING_ITEM_LEFT_MS, STRING_22));
    box->SetItemName(item->_itemName);
    box->SetButtonText(texts.GetStringByStringTable(STRING_23), texts.GetStringByStringTable(STRING_15));
    box->SetItemSlotIDX(slotIDX);
}

// The flag is what the rain rule and ExistBuff read; the slot object is only its picture. Both are
// set here so that they cannot drift apart.
void UIStage::ShowUmbrellaBuff(bool on) {
    _umbrellaBuff = on;
    Show(_buffData._objSlot[BUFF_UMBRELLA], on);
}

void UIStage::AddBuffItem(eBuffType type) {
    if (type != BUFF_UMBRELLA) {
        Log::Info("Unknown Buff Type : " + std::to_string(static_cast<int>(type)));
        return;
    }
    const Table::ItemTable* row = TableHelper::GetItemTable(COMMON_DEFINE::ITEM_UMBRELLA_IDX);
    // Without the table row the buff is not granted at all, so there is no active umbrella without
    // an icon.
    if (!row) {
        Log::Error("Umbrella item not exist. IDX : " + std::to_string(COMMON_DEFINE::ITEM_UMBRELLA_IDX));
        return;
    }
    SetIcon(_buffData._imgBuff[BUFF_UMBRELLA], GetTexture(row->m_szIconImg));
    ShowUmbrellaBuff(true);
    // Has to follow the flag, because the recalculation asks RainUnprotected.
    UpdateFirewoodRegenTimeByItem();
}

void UIStage::RemoveBuffItem(eBuffType type) {
    if (type < 0 || type >= COMMON_DEFINE::BUFF_SLOT_NUM) return;
    if (type == BUFF_UMBRELLA) ShowUmbrellaBuff(false);
    else Show(_buffData._objSlot[type], false);
    UpdateFirewoodRegenTimeByItem();
}

// The umbrella is answered from its flag, other types by whether their slot is shown. The range is
// tested first, so a bad type never reaches the array.
bool UIStage::ExistBuff(eBuffType type) const {
    if (type == BUFF_UMBRELLA) return _umbrellaBuff;
    return type >= 0 && type < COMMON_DEFINE::BUFF_SLOT_NUM && Shown(_buffData._objSlot[type]);
}

void UIStage::ResetBuff() {
    // Hiding the slot alone would leave the flag set and the rain still held off; the loop then
    // clears the other slots.
    ShowUmbrellaBuff(false);
    for (const ObjectRef& slot : _buffData._objSlot) Show(slot, false);
    UpdateFirewoodRegenTimeByItem();
}

}  // namespace Framework::UI
