#pragma once
// The game's shared vocabulary: enums, constants, message codes, text
// numbers and the small per-slot records of the stage and the store.
//
// The enums are unscoped with a fixed 32-bit type so they index arrays and
// pass as message integers without casts; both DEFINE::ITEM_EQUIP and
// DEFINE::eItemType::ITEM_EQUIP name the same value. ROLLOFF_TYPE is scoped:
// its names (NONE, MAX) are too common to leak.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"

namespace platform {
class Object;
// UI components; the records only hold handles to them.
class Image;
class Label;
class Button;
}  // namespace platform

namespace Framework::Table {
class ItemTable;
}

namespace Framework::DEFINE {

enum eItemSlotObj : int32_t {
    ITEM_SLOT_1 = 0,
    ITEM_SLOT_2,
    ITEM_SLOT_3,
    ITEM_SLOT_4,
    ITEM_SLOT_5,
    ITEM_SLOT_6,
    ITEM_SLOT_7,
    ITEM_SLOT_8,
    ITEM_SLOT_NUM,
};

enum eMessageBoxType : int32_t {
    MESSAGEBOX_CONFIRM = 0,
    MESSAGEBOX_YES_NO = 1,
    MESSAGEBOX_BUY = 2,
};

enum eFirewood : int32_t {
    FIREWOOD_1 = 0,
    FIREWOOD_2,
    FIREWOOD_3,
    FIREWOOD_4,
    FIREWOOD_NUM,
};

enum eFireGrade : int32_t {
    FIRE_GRADE_1 = 0,
    FIRE_GRADE_2,
    FIRE_GRADE_3,
    FIRE_GRADE_4,
    FIRE_GRADE_5,
    FIRE_GRADE_6,
    FIRE_GRADE_NUM,
};

enum eItemType : int32_t {
    ITEM_FIREWOOD = 1,
    ITEM_EQUIP = 2,
    ITEM_FIRE_ELEMENT = 3,
    ITEM_UMBRELLA = 4,
    IMTE_TYPE_NUM = 5,
};

enum eWeather : int32_t {
    WEATHER_SUN = 0,
    WEATHER_RAIN = 1,
    WEATHER_SNOW = 2,
    WEATHER_NUM = 3,
};

// In the order of the rain environment's effect list.
enum eRainFX : int32_t {
    FX_RAIN = 0,
    FX_RAIN_DROP = 1,
    FX_CLOUD = 2,
    FX_LIGHTNING = 3,
    RAIN_FX_NUM = 4,
};

enum eBuffType : int32_t {
    BUFF_UMBRELLA = 0,
    BUFF_NUM = 1,
};

enum eSoundEffect : int32_t {
    SOUND_EFF_FIREWOOD = 0,
    SOUND_EFF_BTN = 1,
    SOUND_EFF_ITEM_PURCHASE = 2,
    SOUND_EFF_POPUP = 3,
    SOUND_EFF_POPUP_NOTY = 4,
    SOUND_EFF_MENU = 5,
    SOUND_EFF_FIREWOOD_OPEN = 6,
    SOUND_EFF_FIREWOOD_REGEN = 7,
    SOUND_EFF_TOGGLE = 8,
    SOUND_EFF_DEVELOPER = 9,
    SOUND_EFF_BURN_PICTURE = 10,
    SOUND_EFF_WRONG = 11,
    SOUND_EFF_NUM = 12,
};

enum eMouseState : int32_t {
    MOUSE_NONE = 0,
    MOUSE_DOWN = 1,
    MOUSE_MOVE = 2,
    MOUSE_UP = 3,
};

enum eColliderState : int32_t {
    COLLIDER_STATE_OUT = 0,
    COLLIDER_STATE_GOOD = 1,
    COLLIDER_STATE_GREAT = 2,
    COLLIDER_STATE_PERFECT = 3,
    COLLIDER_STATE_EXIT = 4,
};

enum eGameSpeed : int32_t {
    GAME_SPEED_1 = 1,
    GAME_SPEED_2,
    GAME_SPEED_3,
    GAME_SPEED_4,
    GAME_SPEED_MAX,
};

enum eTamletState : int32_t {
    TAMLET_STATE_1 = 0,
    TAMLET_STATE_2,
    TAMLET_STATE_3,
    TAMLET_STATE_4,
    TAMLET_STATE_NUM,
};

// Distance roll-off of a sound group; one byte.
enum class ROLLOFF_TYPE : uint8_t {
    NONE = 0,
    LINEAR = 1,
    LOGARITHMIC = 2,
    CUSTOM_1 = 3,
    CUSTOM_2 = 4,
    CUSTOM_3 = 5,
    MAX = 6,
};

// The _NUM values equal the last real value here, not one past it.
enum eCHARACTERISTIC : int32_t {
    CHARACTERISTIC_SOLID = 1,
    CHARACTERISTIC_GAS = 2,
    CHARACTERISTIC_LIQUID = 3,
    CHARACTERISTIC_SYNTHESIS = 4,
    CHARACTERISTIC_NUM = 4,
};

enum ePROPERTY : int32_t {
    PROPERTY_1 = 1,
    PROPERTY_2,
    PROPERTY_3,
    PROPERTY_4,
    PROPERTY_5,
    PROPERTY_6,
    PROPERTY_7,
    PROPERTY_8,
    PROPERTY_9,
    PROPERTY_10,
    PROPERTY_NUM = 10,
    PROPERTY_ALL = 11,
};

// The language slot of every text row. LANG_NUM in the saved state means
// no language has been chosen yet.
enum eLanguage : int32_t {
    LANG_ENG = 0,
    LANG_KOR = 1,
    LANG_JPN = 2,
    LANG_CHN_SIMPLE = 3,
    LANG_CHN_TRADITIONAL = 4,
    LANG_SPA = 5,
    LANS_RUS = 6,
    LANG_POR = 7,
    LANG_THA = 8,
    LANG_VIT = 9,
    LANG_NUM = 10,
};
// The language tag the text layer takes for the forms of Chinese
// characters ("ko", "ja", "zh-Hans", "zh-Hant"; "en" for the others).
const char* FontLanguage(eLanguage lang);

enum eOption : int32_t {
    OPTION_SOUND_BGM = 0,
    OPTION_SOUND_EFF = 1,
    OPTION_NUM = 2,
};

namespace COMMON_DEFINE {
inline constexpr float INTRO_TIME = 5.0f;
inline constexpr int MIN_POPUP_INDEX = 10;
inline constexpr int MAX_POPUP_INDEX = 100;
inline constexpr int FIRE_MUL_VALUE = 100;        // fire row = stage * 100 + grade + 1
inline constexpr float FIREWOOD_FIRE_TIME = 2.0f; // seconds of the throw animation
inline constexpr int SHOP_ITEM_ROW_COUNT = 3;
inline constexpr int MAX_IMTE_SLOT = 8;
inline constexpr int FX_FIREWOOD = 4;
inline constexpr int RAIN_TABLE_IDX = 2;
inline constexpr int BUFF_SLOT_NUM = 4;
inline constexpr int ITEM_UMBRELLA_IDX = 11;
inline constexpr int ITEM_FIRESTONE = 10;
}  // namespace COMMON_DEFINE

// Codes screens send each other with SendToMessage.
enum UI_MESSAGE : int32_t {
    UI_MESSAGE_AD_NONE = 0,
    UI_MESSAGE_AD_FAILED = 1,
    UI_MESSAGE_AD_SKIPPED = 2,
    UI_MESSAGE_AD_REWARDAD = 3,
    UI_MESSAGE_AD_STILTIALAD = 4,
    UI_MESSAGE_MSGBOX_OK = 5,
    UI_MESSAGE_MSGBOX_CANCEL = 6,
    UI_MESSAGE_MSGBOX_CONFIRM = 7,
    UI_MESSAGE_MSGBOX_BUY_ITEM_EQUP = 8,
    UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT = 9,
    UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA = 16,
    UI_MESSAGE_MSGBOX_REMOVE_ITEM = 32,
    UI_MESSAGE_MSGBOX_GOTO_SHOP = 48,
    UI_MESSAGE_MSGBOX_SLOT_RESET = 64,
    UI_MESSAGE_AD_REWARDAD_STOP = 80,
};

// Rows of the string table. STRING_n is 99 + n, except where written out.
enum STRING_DEFINE : int32_t {
    STRING_1 = 100,
    STRING_2,
    STRING_3,
    STRING_4,
    STRING_5,
    STRING_6,
    STRING_7,
    STRING_8,
    STRING_9,
    STRING_10,
    STRING_11,
    STRING_12,
    STRING_13,
    STRING_14,
    STRING_15,
    STRING_16,
    STRING_17,
    STRING_18,
    STRING_19,
    STRING_20,
    STRING_21,
    STRING_22,
    STRING_23,
    STRING_24,
    STRING_25,
    STRING_26,
    STRING_27,
    STRING_28,
    STRING_29,
    STRING_30,
    STRING_31,
    STRING_32,
    STRING_33,
    STRING_34,
    STRING_35,
    STRING_36,  // 135
    STRING_38 = 136,
    STRING_37 = 137,
    STRING_39 = 138,
    STRING_40,
    STRING_41,
    STRING_42,
    STRING_43,
    STRING_44,
    STRING_45,
    STRING_46,
    STRING_47,  // 146; 147 and 148 have no name
    STRING_48 = 149,
    STRING_50 = 150,
    STRING_51 = 151,
    STRING_52 = 152,
    // Texts that earlier builds wrote in code, so that every player reads
    // them in their own language.
    STRING_SECONDS = 153,            // "{0}sec": gauges and the firewood gain
    STRING_MY_HAPPYPOINT = 154,      // the not-enough popup's balance line
    STRING_QUIT_MESSAGE = 155,       // the quit question on the back key
    STRING_QUIT_OK = 156,
    STRING_QUIT_CANCEL = 157,
    STRING_PHOTO_SHARED = 158,       // after a share went through
    STRING_ITEM_LEFT_HMS = 159,      // the item popup with hours (STRING_22 has seconds only)
    STRING_ITEM_LEFT_MS = 160,       // and with minutes
    STRING_HOUSE_AD_FIRST = 161,     // the demonstration ads' texts, 161-169
    STRING_HOUSE_AD_LAST = 169,
    STRING_LANGUAGE_NAME_FIRST = 170,  // each language named in its own tongue, 170-179 in eLanguage order
    STRING_LANGUAGE_NAME_LAST = 179,
};

// Handles to scene objects and UI components: empty means none.
using ObjectRef = platform::Ref<platform::Object>;
using ImageRef = platform::Ref<platform::Image>;
using LabelRef = platform::Ref<platform::Label>;
using ButtonRef = platform::Ref<platform::Button>;

// One firewood slot of the stage.
struct stFireWood {
    ObjectRef _objFireWood;
    ImageRef _imgFireWood;        // alpha shows the regeneration progress
    ObjectRef _objRegneFire;      // shown while a piece is ready
    LabelRef _txtRegenTime;
    std::string _fireAnimation;   // animator state played when the piece is put
    uint32_t _regenTime = 0;
    uint32_t _adjustRegenTime = 0;  // after item and weather adjustments; 0 = _regenTime
    float _regenRemainTime = 0.0f;
    uint32_t _increaseFireTime = 0;
    bool _isRegen = false;

    // Leaves _regenRemainTime as it is.
    void Init();
};

// One entry of the store list.
struct stShopItem {
    uint32_t _itemIDX = 0;
    const Table::ItemTable* _itemTable = nullptr;  // owned by the item container
    uint32_t _itemType = 0;
    float _itemUseTime = 0.0f;
    uint32_t _itemPrice = 0;

    void Init();
};

// An item placed in an item slot.
struct stItem {
    ObjectRef _objItem;
    ImageRef _imgItem;
    std::string _itemName;
    int _itemIDX = 0;
    uint32_t _slotIDX = 0;  // 1..8
    float _remainTime = 0.0f;
    std::array<uint32_t, 4> _value2{};  // regeneration percentages per firewood slot

    // Leaves _itemIDX as it is.
    void Init();
};

// The controls of one item slot.
struct stSlotInfo {
    ObjectRef _objSlot;
    ButtonRef _btnSlotPos;
    ButtonRef _btnItemDel;
    LabelRef _txtItemName;

    void Init();
};

// The buff slots, indexed by eBuffType.
struct stBuff {
    std::array<ObjectRef, COMMON_DEFINE::BUFF_SLOT_NUM> _objSlot;
    std::array<ImageRef, COMMON_DEFINE::BUFF_SLOT_NUM> _imgBuff;

    void Init();
};

}  // namespace Framework::DEFINE
