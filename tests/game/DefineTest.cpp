/*
 * Pins the numbers and reset rules of the shared definitions, so that an edit which shifts an enum
 * or changes an Init shows up here. The first test compares constants with literal values and
 * checks enum sizes at compile time. The second fills structs with non-default values, calls Init
 * and checks which fields are cleared and which survive. The header comes before every other
 * include, so it must compile without help from them.
 */
#include "game/Define.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Framework::DEFINE;

TEST(Define, ValuesOtherPartsRelyOn) {
    // Widens each constant to long long so that values of different enum types fit one table. A
    // scoped enum such as ROLLOFF_TYPE does not convert by itself and needs the cast.
    struct Pin {
        const char* name;
        long long value;
        long long expected;
    };
    // The numbering is not uniform, so don't derive a value from its name. FIRE_GRADE_6 is 5
    // because grades count from zero, while PROPERTY_10 is 10. STRING_38 (136) comes before
    // STRING_37 (137), and the values jump from 146 for STRING_47 to 149 for STRING_48.
    const Pin pins[] = {
        {"ITEM_SLOT_NUM", ITEM_SLOT_NUM, 8},
        {"FIREWOOD_NUM", FIREWOOD_NUM, 4},
        {"FIRE_GRADE_6", FIRE_GRADE_6, 5},
        {"FIRE_GRADE_NUM", FIRE_GRADE_NUM, 6},
        {"ITEM_FIREWOOD", ITEM_FIREWOOD, 1},
        {"ITEM_UMBRELLA", ITEM_UMBRELLA, 4},
        {"IMTE_TYPE_NUM", IMTE_TYPE_NUM, 5},
        {"FX_LIGHTNING", FX_LIGHTNING, 3},
        {"SOUND_EFF_WRONG", SOUND_EFF_WRONG, 11},
        {"SOUND_EFF_NUM", SOUND_EFF_NUM, 12},
        {"GAME_SPEED_4", GAME_SPEED_4, 4},
        {"GAME_SPEED_MAX", GAME_SPEED_MAX, 5},
        {"TAMLET_STATE_NUM", TAMLET_STATE_NUM, 4},
        {"ROLLOFF_TYPE::MAX", static_cast<long long>(ROLLOFF_TYPE::MAX), 6},
        {"CHARACTERISTIC_SYNTHESIS", CHARACTERISTIC_SYNTHESIS, 4},
        {"CHARACTERISTIC_NUM", CHARACTERISTIC_NUM, 4},
        {"PROPERTY_10", PROPERTY_10, 10},
        {"PROPERTY_NUM", PROPERTY_NUM, 10},
        {"PROPERTY_ALL", PROPERTY_ALL, 11},
        {"LANS_RUS", LANS_RUS, 6},
        {"LANG_VIT", LANG_VIT, 9},
        {"LANG_NUM", LANG_NUM, 10},
        {"OPTION_NUM", OPTION_NUM, 2},
        {"UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT", UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT, 9},
        {"UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA", UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA, 16},
        {"UI_MESSAGE_MSGBOX_REMOVE_ITEM", UI_MESSAGE_MSGBOX_REMOVE_ITEM, 32},
        {"UI_MESSAGE_MSGBOX_GOTO_SHOP", UI_MESSAGE_MSGBOX_GOTO_SHOP, 48},
        {"UI_MESSAGE_MSGBOX_SLOT_RESET", UI_MESSAGE_MSGBOX_SLOT_RESET, 64},
        {"UI_MESSAGE_AD_REWARDAD_STOP", UI_MESSAGE_AD_REWARDAD_STOP, 80},
        {"STRING_1", STRING_1, 100},
        {"STRING_36", STRING_36, 135},
        {"STRING_38", STRING_38, 136},
        {"STRING_37", STRING_37, 137},
        {"STRING_39", STRING_39, 138},
        {"STRING_47", STRING_47, 146},
        {"STRING_48", STRING_48, 149},
        {"STRING_52", STRING_52, 152},
        {"MAX_IMTE_SLOT", COMMON_DEFINE::MAX_IMTE_SLOT, 8},
        {"FIRE_MUL_VALUE", COMMON_DEFINE::FIRE_MUL_VALUE, 100},
        {"ITEM_UMBRELLA_IDX", COMMON_DEFINE::ITEM_UMBRELLA_IDX, 11},
        {"ITEM_FIRESTONE", COMMON_DEFINE::ITEM_FIRESTONE, 10},
        {"RAIN_TABLE_IDX", COMMON_DEFINE::RAIN_TABLE_IDX, 2},
        {"BUFF_SLOT_NUM", COMMON_DEFINE::BUFF_SLOT_NUM, 4},
    };
    // EXPECT lets the loop run on, so one run reports each constant that moved, by name.
    for (const Pin& p : pins) EXPECT_EQ(p.value, p.expected) << p.name;
    // Checked outside the table because the integer column would cut off a fraction.
    EXPECT_EQ(COMMON_DEFINE::FIREWOOD_FIRE_TIME, 2.0f);
    static_assert(sizeof(ROLLOFF_TYPE) == 1);
    static_assert(sizeof(eLanguage) == 4 && std::is_signed_v<std::underlying_type_t<eLanguage>>);
}

// Fields are given non-default values first, so a field that Init skips is told apart from one it
// clears.
TEST(Define, InitResetsAllButTheKeptFields) {
    stFireWood wood;
    wood._fireAnimation = "fire_3";
    wood._regenTime = 60;
    wood._adjustRegenTime = 30;
    wood._regenRemainTime = 12.5f;
    wood._increaseFireTime = 40;
    wood._isRegen = true;
    wood.Init();
    EXPECT_EQ(wood._fireAnimation, "");
    EXPECT_EQ(wood._regenTime, 0u);
    EXPECT_EQ(wood._adjustRegenTime, 0u);
    EXPECT_EQ(wood._increaseFireTime, 0u);
    EXPECT_FALSE(wood._isRegen);
    EXPECT_EQ(wood._regenRemainTime, 12.5f);  // kept

    // Init empties the slot number and all four entries of _value2 but leaves _itemIDX, so a reset
    // item still knows its index.
    stItem item;
    item._itemName = "Lantern";
    item._itemIDX = 7;
    item._slotIDX = 3;
    item._remainTime = 95.7f;
    item._value2 = {50, 10, 0, 5};
    item.Init();
    EXPECT_EQ(item._itemName, "");
    EXPECT_EQ(item._slotIDX, 0u);
    EXPECT_EQ(item._remainTime, 0.0f);
    EXPECT_EQ(item._value2, (std::array<uint32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(item._itemIDX, 7);  // kept

    // Unlike stItem, the shop item loses its _itemIDX as well.
    stShopItem shop;
    shop._itemIDX = 4;
    shop._itemType = 2;
    shop._itemUseTime = 600.0f;
    shop._itemPrice = 120;
    shop.Init();
    EXPECT_EQ(shop._itemIDX, 0u);
    EXPECT_EQ(shop._itemTable, nullptr);
    EXPECT_EQ(shop._itemType, 0u);
    EXPECT_EQ(shop._itemUseTime, 0.0f);
    EXPECT_EQ(shop._itemPrice, 0u);
}
