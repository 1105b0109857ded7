/*
 * Prepares the table registry, runs the full load, and turns an InvalidTableDataException into an
 * error line, a stored failure text and a false result; exceptions of other types pass on to the
 * caller.
 */
#include "table/TableLoader.h"

#include <string>

#include "platform/core/Log.h"
#include "table/DataTableMgr.h"
#include "table/TableException.h"

namespace Framework::Table {

bool LoadAllTablesGuarded() {
    DataTableMgr& tables = DataTableMgr::Instance();
    tables.Initialize();
    try {
        return tables.LoadAll();
    } catch (const InvalidTableDataException& error) {
        platform::Log::Error(std::string("Table Data Error : ") + error.what());
        tables.SetLoadFailure(error.FileName().empty() ? std::string("a table: ") + error.what()
                                                       : "Table/" + std::string(error.what()));
    }
    return false;
}

}  // namespace Framework::Table
