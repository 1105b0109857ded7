#pragma once
// The twelve row classes: for each table, the columns its file must carry
// and the fields they fill. Every column is read for every row, so a row
// that lacks one fails the load even where the game makes no use of it.
#include <array>
#include <cstdint>
#include <string>

#include "table/BaseData.h"
#include "table/Container.h"

namespace Framework::Table {

// The rows keyed by an "Index" column.
class IndexedRow : public IContainer<BaseDataRow> {
public:
    static constexpr const char* kIndexColumn = "Index";
    uint32_t getidx() const override { return m_dwIndex; }

    uint32_t m_dwIndex = 0;
};

class StageTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "StageTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    uint32_t m_dwStartEnvironmentIDX = 0;
    uint32_t m_dwStartFireIDX = 0;  // fire grade, from 1, of a new player's first fire
    std::string m_szSkinPath;       // UI template of the stage background
    std::array<uint32_t, 3> m_dwSound{};  // SoundTable rows; one is drawn as the music
    uint32_t m_dwMaxFireTime = 0;
};

class FireTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "FireTable";
    enum ItemCount { eFireAnimIDX = 3 };

    void DoField(const BaseDataRow& row) override;

    // m_dwIndex is stage x 100 + grade.
    std::array<uint32_t, eFireAnimIDX> m_dwFireAnimIDX{};  // [0]: AnimationTable row shown at this grade
    uint32_t m_dwFireFXIDX = 0;                           // FxTable row of the grade's fire
    uint32_t m_dwLimitTime = 0;  // remaining seconds at this grade's upper boundary
};

class ItemTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "ItemTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    uint32_t m_dwNameidx = 0;         // StringTable row of the name
    uint32_t m_dwItemCommentIDX = 0;  // StringTable row of the description
    std::string m_szIconImg;          // full texture path of the icon
    std::string m_szPrefabPath;       // UI template placed in the item slot
    std::string m_szParentObjectName;
    uint32_t m_dwKind = 0;
    uint32_t m_dwType = 0;  // eItemType
    uint32_t m_dwUseEffect = 0;
    uint32_t m_dwSlot = 0;   // item slot 1..8 of an equipment item
    uint32_t m_dwValue = 0;  // firewood: fire seconds per piece; equipment: lifetime seconds
    std::array<uint32_t, 4> m_dwValue2{};  // per firewood slot: regeneration shortened by percent
    uint32_t m_dwAnimTBLIDX = 0;
    uint32_t m_dwSoundTBLIDX = 0;
};

class AnimationTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "AnimationTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    std::string m_szAnimationPath;  // animator state name
    std::string m_szParentName;
    uint32_t m_dwAnimTime = 0;
    uint32_t m_dwLoop = 0;
    uint32_t m_dwLegacy = 0;
};

class FirewoodTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "FirewoodTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    uint32_t m_dwItemTBLIDX = 0;  // ItemTable row of the kind in this slot
    uint32_t m_dwRegentime = 0;   // seconds to grow a new piece
    uint32_t m_dwSlotIDX = 0;
    uint32_t m_dwDefaultItem = 0;
    uint32_t m_dwFireAnimIDX = 0;  // AnimationTable row of the throw
};

class FxTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "FxTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    std::string m_szFxPath;  // effect template path
    uint32_t m_dwSize = 0;
    uint32_t m_dwLoop = 0;
};

class HappypointTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "HappypointTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    uint32_t m_dwTime = 0;
    uint32_t m_dwHappyPoint = 0;
};

class SoundTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "SoundTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    std::string m_szSoundPath;  // audio clip of a music track
    uint32_t m_dwLoop = 0;
};

class ShopTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "ShopTable";
    enum ItemCount {};

    void DoField(const BaseDataRow& row) override;

    uint32_t m_dwItemIDX = 0;  // ItemTable row sold
    uint32_t m_dwType = 0;
    uint32_t m_dwPriceValue = 0;  // happy points
    uint32_t m_dwConsumption = 0;
    uint32_t m_dwTime = 0;
    uint32_t m_dwExposure = 0;  // 0 keeps the row out of the store
};

// A row of ten texts, one per language slot (eLanguage order).
class LocalizedTextRow : public IContainer<BaseDataRow> {
public:
    enum ItemCount { elanguage = 10 };

    // The text of one language; empty when the slot holds none.
    const std::string& Text(uint32_t language) const;

    StringSlots m_szlanguage;
};

class StringTable : public LocalizedTextRow {
public:
    static constexpr const char* kFileName = "StringTable";
    static constexpr const char* kIndexColumn = "Index";
    static constexpr size_t kMaxLength = 512;

    void DoField(const BaseDataRow& row) override;
    uint32_t getidx() const override { return m_dwIndex; }

    uint32_t m_dwIndex = 0;
};

class EnvironmentTable : public IndexedRow {
public:
    static constexpr const char* kFileName = "EnvironmentTable";
    enum ItemCount { eEnvAnimDX = 5, eEnvFXDX = 5 };

    void DoField(const BaseDataRow& row) override;

    std::string m_szDescription;
    uint32_t m_dwFireDownTime = 0;
    uint32_t m_dwFireDownValue = 0;
    uint32_t m_dwFireWoodDownTime = 0;
    uint32_t m_dwFireWoodDownValue = 0;
    uint32_t m_dwMaintainTime = 0;
    std::array<uint32_t, eEnvAnimDX> m_dwEnvAnimDX{};
    std::array<uint32_t, eEnvFXDX> m_dwEnvFXDX{};  // FxTable rows; rain: rain, drops, cloud, lightning
};

class UiLocalizedTable : public LocalizedTextRow {
public:
    static constexpr const char* kFileName = "UiLocalizedTable";
    static constexpr const char* kIndexColumn = "index";  // lower case in this table
    static constexpr size_t kMaxLength = 256;

    void DoField(const BaseDataRow& row) override;
    uint32_t getidx() const override { return m_dwindex; }

    uint32_t m_dwindex = 0;
};

}  // namespace Framework::Table
