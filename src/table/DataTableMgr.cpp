/*
 * Builds one container per tuple slot and shares its ownership between the typed field, the lookup
 * by type and the list by number. Initialize has to come first, because LoadAll and the access by
 * number work from the list it fills. Unloading empties the containers in place.
 */
#include "table/DataTableMgr.h"

#include "platform/core/Log.h"

namespace Framework::Table {

bool DataTableMgr::Initialize() {
    _dicTableInstance.emplace();
    _listTableInstance.clear();
    std::apply(
        [this](auto&... table) {
            auto create = [this](auto& field) {
                using Container = typename std::remove_reference_t<decltype(field)>::element_type;
                field = std::make_shared<Container>();
                _dicTableInstance->emplace(std::type_index(typeid(Container)), field);
                // Tuple order decides the position here, so the tuple and TABLEINDEX must change
                // together.
                _listTableInstance.push_back(field);
            };
            (create(table), ...);
        },
        _tables);
    return true;
}

bool DataTableMgr::LoadAll() {
    _loadFailure.clear();
    for (const std::shared_ptr<CargoBase>& table : _listTableInstance) {
        if (!table->LoadTableXMLData(table->SourceFileName())) {
            platform::Log::Info("Table Load Fail : " + table->SourceFileName());
            // Tables loaded before the failing one keep their rows and their done flag.
            _loadFailure = "Table/" + table->SourceFileName() + ".xml could not be read";
            return false;
        }
        table->SetLoadDone(true);
    }
    return true;
}

bool DataTableMgr::UnLoadTable(int index) {
    CargoBase* table = GetTableByIndex(index);
    if (!table) return false;
    table->Unload();
    return true;
}

void DataTableMgr::UnLoadAll() {
    std::apply(
        [](auto&... field) {
            auto unload = [](auto& table) {
                if (table) table->Unload();
                table.reset();
            };
            (unload(field), ...);
        },
        _tables);
}

CargoBase* DataTableMgr::GetTableByIndex(int tableIndex) const {
    if (tableIndex < 0 || tableIndex >= eTableType_Max) return nullptr;
    // Covers calls before Initialize, when the list is still empty.
    if (static_cast<size_t>(tableIndex) >= _listTableInstance.size()) return nullptr;
    return _listTableInstance[tableIndex].get();
}

void DataTableMgr::Terminate() {
    UnLoadAll();
    _dicTableInstance.reset();
    // Must stay last: no member may be touched once the object is released.
    ReleaseComponent();
}

}  // namespace Framework::Table
