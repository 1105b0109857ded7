/*
 * Gives game code read access to single table rows by index. Each getter fixes a container type,
 * and the private Find does the work: it asks the DataTableMgr singleton for that container and
 * then asks the container for the row.
 */
#pragma once
// One typed row lookup per table; none when the table or the row is absent.
// They log nothing: callers that need a message write their own.
#include "table/DataTableMgr.h"

namespace Framework::Table {

class TableHelper {
public:
    static const StageTable* GetStageTable(int _nIndex) { return Find<BaseStageTable>(_nIndex); }
    static const FireTable* GetFireTable(int _nIndex) { return Find<BaseFireTable>(_nIndex); }
    static const ItemTable* GetItemTable(int _nIndex) { return Find<BaseItemTable>(_nIndex); }
    static const AnimationTable* GetAnimationTable(int _nIndex) { return Find<BaseAnimationTable>(_nIndex); }
    static const FirewoodTable* GetFirewoodTable(int _nIndex) { return Find<BaseFirewoodTable>(_nIndex); }
    static const FxTable* GetFxTable(int _nIndex) { return Find<BaseFxTable>(_nIndex); }
    static const HappypointTable* GetHappypointTable(int _nIndex) { return Find<BaseHappypointTable>(_nIndex); }
    static const SoundTable* GetSoundTable(int _nIndex) { return Find<BaseSoundTable>(_nIndex); }
    static const ShopTable* GetShopTable(int _nIndex) { return Find<BaseShopTable>(_nIndex); }
    static const StringTable* GetStringTable(int _nIndex) { return Find<BaseStringTable>(_nIndex); }
    static const EnvironmentTable* GetEnvironmentTable(int _nIndex) { return Find<BaseEnvironmentTable>(_nIndex); }
    static const UiLocalizedTable* GetUiLocalizedTable(int _nIndex) { return Find<BaseUiLocalizedTable>(_nIndex); }

private:
    // The return type is taken from the container's own const Find. A getter that pairs a
    // container with the wrong row class therefore does not compile, as the row pointers do not
    // convert into each other. A null result does not tell whether the table or the row was
    // absent.
    template <class Container>
    static auto Find(int index) -> decltype(std::declval<const Container&>().Find(index)) {
        const Container* table = DataTableMgr::Instance().FindEx<Container>();
        return table ? table->Find(index) : nullptr;
    }
};

}  // namespace Framework::Table
