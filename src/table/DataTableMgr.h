#pragma once
// The table registry: creates the twelve containers, loads them all at
// start-up and hands them out by container type or by table number.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/Singleton.h"
#include "table/Tables.h"

namespace Framework::Table {

class DataTableMgr : public Singleton<DataTableMgr> {
public:
    static constexpr const char* kFullTypeName = "Framework.Table.DataTableMgr";

    enum TABLEINDEX {
        eTableType_StageTable = 0,
        eTableType_FireTable,
        eTableType_ItemTable,
        eTableType_AnimationTable,
        eTableType_FirewoodTable,
        eTableType_FxTable,
        eTableType_HappypointTable,
        eTableType_SoundTable,
        eTableType_ShopTable,
        eTableType_StringTable,
        eTableType_EnvironmentTable,
        eTableType_UiLocalizedTable,
        eTableType_Max,
    };

    DataTableMgr() = default;

    // Creates the twelve (empty) containers and both lookups; always true.
    bool Initialize();
    // Loads every container in TABLEINDEX order and stops at the first that
    // fails ("Table Load Fail : " + name). Invalid row data throws
    // InvalidTableDataException out of here; see LoadAllTablesGuarded.
    bool LoadAll();
    bool LoadTable(int tableIndex) {
        (void)tableIndex;
        return true;
    }
    bool UnLoadTable(int index);
    // Empties every container and drops the typed fields; the lookups keep
    // the (empty) containers.
    void UnLoadAll();
    CargoBase* GetTableByIndex(int tableIndex) const;

    // The container registered under type T, or none.
    template <class T>
    T* FindEx() const {
        if (!_dicTableInstance) return nullptr;
        auto it = _dicTableInstance->find(std::type_index(typeid(T)));
        return it == _dicTableInstance->end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    // What the last LoadAll found damaged ("Table/FireTable.xml could not be
    // read"); empty when it loaded everything.
    const std::string& LoadFailure() const { return _loadFailure; }
    void SetLoadFailure(std::string text) { _loadFailure = std::move(text); }

    // UnLoadAll, drops the type lookup and releases the singleton: this
    // object is gone when it returns.
    void Terminate();

private:
    using TypedTables = std::tuple<std::shared_ptr<BaseStageTable>, std::shared_ptr<BaseFireTable>,
                                   std::shared_ptr<BaseItemTable>, std::shared_ptr<BaseAnimationTable>,
                                   std::shared_ptr<BaseFirewoodTable>, std::shared_ptr<BaseFxTable>,
                                   std::shared_ptr<BaseHappypointTable>, std::shared_ptr<BaseSoundTable>,
                                   std::shared_ptr<BaseShopTable>, std::shared_ptr<BaseStringTable>,
                                   std::shared_ptr<BaseEnvironmentTable>, std::shared_ptr<BaseUiLocalizedTable>>;

    TypedTables _tables;  // in TABLEINDEX order
    std::optional<std::unordered_map<std::type_index, std::shared_ptr<CargoBase>>> _dicTableInstance;
    std::vector<std::shared_ptr<CargoBase>> _listTableInstance;  // position = TABLEINDEX
    std::string _loadFailure;
};

}  // namespace Framework::Table
