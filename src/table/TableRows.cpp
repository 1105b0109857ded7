/*
 * Binds the columns of each table to the fields of its row class. Each DoField hands a field and a
 * column name to the BaseDataRow it is given, and the reader method has to suit the field: a
 * single value, a string with its limit, an array, or an array of strings. The names are those
 * used in the data files, so renaming a column means changing both sides.
 */
#include "table/TableRows.h"

namespace Framework::Table {

// The index comes first here and in the other rows, so getidx() already gives the row's key if a
// later column fails.
void StageTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetData(m_dwStartEnvironmentIDX, "StartEnvironmentIDX");
    row.GetData(m_dwStartFireIDX, "StartFireIDX");
    row.GetStringData(m_szSkinPath, 128, "SkinPath");
    // No count is passed, as the length, three here, is part of the field's std::array type.
    row.GetArrayData(m_dwSound, "Sound");
    row.GetData(m_dwMaxFireTime, "MaxFireTime");
}

void FireTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetArrayData(m_dwFireAnimIDX, "FireAnimIDX");
    row.GetData(m_dwFireFXIDX, "FireFXIDX");
    row.GetData(m_dwLimitTime, "LimitTime");
}

void ItemTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetData(m_dwNameidx, "Nameidx");
    row.GetData(m_dwItemCommentIDX, "ItemCommentIDX");
    row.GetStringData(m_szIconImg, 128, "IconImg");
    row.GetStringData(m_szPrefabPath, 128, "PrefabPath");
    row.GetStringData(m_szParentObjectName, 128, "ParentObjectName");
    row.GetData(m_dwKind, "Kind");
    row.GetData(m_dwType, "Type");
    row.GetData(m_dwUseEffect, "UseEffect");
    row.GetData(m_dwSlot, "Slot");
    row.GetData(m_dwValue, "Value");
    row.GetArrayData(m_dwValue2, "Value2");
    row.GetData(m_dwAnimTBLIDX, "AnimTBLIDX");
    row.GetData(m_dwSoundTBLIDX, "SoundTBLIDX");
}

void AnimationTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetStringData(m_szAnimationPath, 128, "AnimationPath");
    row.GetStringData(m_szParentName, 128, "ParentName");
    row.GetData(m_dwAnimTime, "AnimTime");
    row.GetData(m_dwLoop, "Loop");
    row.GetData(m_dwLegacy, "Legacy");
}

void FirewoodTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetData(m_dwItemTBLIDX, "ItemTBLIDX");
    row.GetData(m_dwRegentime, "Regentime");
    row.GetData(m_dwSlotIDX, "SlotIDX");
    row.GetData(m_dwDefaultItem, "DefaultItem");
    // A single value here, while FireTable reads a column of the same name as an array of three.
    row.GetData(m_dwFireAnimIDX, "FireAnimIDX");
}

void FxTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    // The limit is 100 for this path, not the 128 used for the other path columns.
    row.GetStringData(m_szFxPath, 100, "FxPath");
    row.GetData(m_dwSize, "Size");
    row.GetData(m_dwLoop, "Loop");
}

void HappypointTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetData(m_dwTime, "Time");
    row.GetData(m_dwHappyPoint, "HappyPoint");
}

void SoundTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetStringData(m_szSoundPath, 128, "SoundPath");
    row.GetData(m_dwLoop, "Loop");
}

void ShopTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetData(m_dwItemIDX, "ItemIDX");
    row.GetData(m_dwType, "Type");
    row.GetData(m_dwPriceValue, "PriceValue");
    row.GetData(m_dwConsumption, "Consumption");
    row.GetData(m_dwTime, "Time");
    row.GetData(m_dwExposure, "Exposure");
}

const std::string& LocalizedTextRow::Text(uint32_t language) const {
    // Static, because the function returns a reference that must outlive the call. Callers cannot
    // tell a missing slot or an unknown language from an empty text.
    static const std::string kNone;
    // The range test has to come first, since it guards the indexing after it.
    if (language >= m_szlanguage.size() || !m_szlanguage[language]) return kNone;
    return *m_szlanguage[language];
}

void StringTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    // kMaxLength is each class's own constant, 512 here and 256 in UiLocalizedTable; the slot
    // count elanguage comes from the shared base.
    row.GetArrayStringData(m_szlanguage, kMaxLength, elanguage, "language");
}

void EnvironmentTable::DoField(const BaseDataRow& row) {
    row.GetData(m_dwIndex, "Index");
    row.GetStringData(m_szDescription, 100, "Description");
    row.GetData(m_dwFireDownTime, "FireDownTime");
    row.GetData(m_dwFireDownValue, "FireDownValue");
    row.GetData(m_dwFireWoodDownTime, "FireWoodDownTime");
    row.GetData(m_dwFireWoodDownValue, "FireWoodDownValue");
    row.GetData(m_dwMaintainTime, "MaintainTime");
    // This array and the next have separate length constants, both 5 at present, so one can change
    // without the other.
    row.GetArrayData(m_dwEnvAnimDX, "EnvAnimDX");
    row.GetArrayData(m_dwEnvFXDX, "EnvFXDX");
}

void UiLocalizedTable::DoField(const BaseDataRow& row) {
    // XML names are case-sensitive, so this spelling must stay in step with the class's
    // kIndexColumn.
    row.GetData(m_dwindex, "index");
    row.GetArrayStringData(m_szlanguage, kMaxLength, elanguage, "language");
}

}  // namespace Framework::Table
