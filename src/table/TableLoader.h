#pragma once
// The start-up step that loads the game data without letting a malformed
// table take the game down.
namespace Framework::Table {

// DataTableMgr::Initialize and LoadAll on the singleton. A table file that
// is missing, empty or not XML is reported by the load's own lines; invalid
// row data is caught here and reported in one error line naming the file,
// the row and the column. True only when all twelve tables loaded; on false
// start-up must stop.
bool LoadAllTablesGuarded();

}  // namespace Framework::Table
