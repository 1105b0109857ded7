/*
 * Puts the stage and store records back to their empty state and maps languages to font tags. Each
 * Init clears its fields one by one, so a new field needs its own line there.
 */
#include "game/Define.h"

namespace Framework::DEFINE {

void stFireWood::Init() {
    _objFireWood.Reset();
    _imgFireWood.Reset();
    _objRegneFire.Reset();
    _txtRegenTime.Reset();
    _fireAnimation.clear();
    _regenTime = 0;
    _adjustRegenTime = 0;
    _increaseFireTime = 0;
    _isRegen = false;
}

void stShopItem::Init() {
    _itemIDX = 0;
    // Only forgets the table row; the record does not own it.
    _itemTable = nullptr;
    _itemType = 0;
    _itemUseTime = 0.0f;
    _itemPrice = 0;
}

void stItem::Init() {
    _objItem.Reset();
    _imgItem.Reset();
    _itemName.clear();
    // Real slots count from 1, so 0 means none.
    _slotIDX = 0;
    _remainTime = 0.0f;
    _value2.fill(0);
}

void stSlotInfo::Init() {
    _objSlot.Reset();
    _btnSlotPos.Reset();
    _btnItemDel.Reset();
    _txtItemName.Reset();
}

void stBuff::Init() {
    for (ObjectRef& slot : _objSlot) slot.Reset();
    for (ImageRef& image : _imgBuff) image.Reset();
}

const char* FontLanguage(eLanguage lang) {
    switch (lang) {
        case LANG_KOR: return "ko";
        case LANG_JPN: return "ja";
        case LANG_CHN_SIMPLE: return "zh-Hans";
        case LANG_CHN_TRADITIONAL: return "zh-Hant";
        // Also catches LANG_NUM, when no language is chosen yet.
        default: return "en";
    }
}

}  // namespace Framework::DEFINE
