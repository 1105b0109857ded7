/*
 * Loads small fixture folders at three levels: a single table, the registry of all tables, and the
 * guarded load used at startup. A file that cannot be read makes a load return false with log
 * lines, while a bad cell in a readable file throws InvalidTableDataException with file, row and
 * column. The guarded load turns both into false and a log entry. Tests put their resource root in
 * place before loading. The container tests use a local table, while the others share the one
 * DataTableMgr instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "table/DataTableMgr.h"
#include "table/TableException.h"
#include "table/TableFile.h"
#include "table/TableHelper.h"
#include "table/TableLoader.h"
#include "TableTestSupport.h"

namespace {

using namespace Framework::Table;
using table_test::Fixture;
using table_test::ScopedResourceRoot;

// Lists the indices in iteration order, so a test can see the order as well as the content.
std::vector<int> Keys(const BaseHappypointTable& table) {
    std::vector<int> keys;
    for (const auto& entry : table) keys.push_back(entry.index);
    return keys;
}

TEST(TableContainer, KeepsFileOrderAndTheFirstOfTwoIndices) {
    ScopedResourceRoot root(Fixture("cases"));
    BaseHappypointTable table;
    platform::LogCapture log;
    ASSERT_TRUE(table.Load("Rows"));
    EXPECT_TRUE(log.Contains("Table Load : Rows"));
    // The order is that of the file, not sorted by index.
    EXPECT_EQ(Keys(table), (std::vector<int>{7, 5, 9, 1}));
    EXPECT_EQ(table.Count(), 4);
    ASSERT_NE(table.Find(5), nullptr);
    // The file has a repeated index, and the value of its first row is the one that stays.
    EXPECT_EQ(table.Find(5)->m_dwTime, 50u);
    EXPECT_EQ(table.Find(1u)->m_dwTime, 0u);  // an empty cell reads as 0
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_TRUE(table.IsExistIndex(9));

    // A second load adds only indices not yet present.
    ASSERT_TRUE(table.Load("Rows"));
    EXPECT_EQ(table.Count(), 4);
    table.Unload();
    EXPECT_EQ(table.Count(), 0);
}

TEST(TableContainer, FilesThatCannotBeReadGiveFalseWithTheirLines) {
    struct Case {
        const char* file;
        // Compared as a whole, so an extra or a swapped error line fails too.
        std::vector<std::string> errors;  // in order
    };
    const Case cases[] = {
        {"Missing", {"Xml File Not Found - Missing.xml", "ContainerBase Load xml file error!! : Missing"}},
        {"Empty", {"Xml File Load Fail - Empty.xml", "ContainerBase Load xml file error!! : Empty"}},
        {"NoData", {"no Data"}},
        {"EmptyRoot", {"ContainerBase Load xml file error!! : EmptyRoot"}},
    };
    ScopedResourceRoot root(Fixture("cases"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform::LogCapture log;
        BaseHappypointTable table;
        EXPECT_FALSE(table.Load(c.file));
        std::vector<std::string> errors;
        // Only errors are compared, so lines of other levels do not disturb the expected list.
        for (const auto& line : log.Lines())
            if (line.level == platform::LogLevel::Error) errors.push_back(line.text);
        EXPECT_EQ(errors, c.errors);
    }
    // The parser's own explanation follows the file name and is not fixed here, so only the start
    // of that line is matched. These cases call LoadTableXMLData directly, whose closing error
    // line carries no table name, unlike the one from Load.
    for (const char* file : {"NotXml", "Broken"}) {
        SCOPED_TRACE(file);
        platform::LogCapture log;
        BaseHappypointTable table;
        EXPECT_FALSE(table.LoadTableXMLData(file));
        EXPECT_TRUE(log.ContainsPart(std::string("Xml Parse Error - ") + file + ".xml : "));
        EXPECT_TRUE(log.Contains("ContainerBase Load xml file error!!"));
    }
}

TEST(TableContainer, EmptyDataSectionIsAnEmptyTable) {
    ScopedResourceRoot root(Fixture("cases"));
    BaseHappypointTable table;
    // A data section without rows is a success. The EmptyRoot case above, without such a section,
    // is an error.
    EXPECT_TRUE(table.Load("EmptyData"));
    EXPECT_EQ(table.Count(), 0);
}

TEST(TableContainer, InvalidRowNamesFileRowAndColumnAndKeepsEarlierRows) {
    struct Case {
        const char* file;
        const char* row;
        const char* column;
        int rowsKept;
    };
    // A row is named by its index once that could be read, and otherwise by its position counted
    // from 1. The column is empty when the row has no cell to point at.
    const Case cases[] = {
        {"BadCell", "index 2", "Time", 1},
        {"MissingColumn", "index 4", "HappyPoint", 0},
        {"BadIndex", "position 2", "Index", 1},
        {"EmptyRow", "position 2", "", 1},
    };
    ScopedResourceRoot root(Fixture("cases"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BaseHappypointTable table;
        try {
            table.Load(c.file);
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const InvalidTableDataException& e) {
            EXPECT_EQ(e.FileName(), std::string(c.file) + ".xml");
            EXPECT_EQ(e.Row(), c.row);
            EXPECT_EQ(e.Column(), c.column);
        }
        // Rows are added as they are read and are not taken back by the exception, so a caller
        // that catches it holds a partly filled table.
        EXPECT_EQ(table.Count(), c.rowsKept);
    }
}

TEST(TableRegistry, LoadAllStopsAtTheFirstTableThatFails) {
    ScopedResourceRoot root(Fixture("partial"));
    DataTableMgr& mgr = DataTableMgr::Instance();
    ASSERT_TRUE(mgr.Initialize());
    platform::LogCapture log;
    EXPECT_FALSE(mgr.LoadAll());
    EXPECT_TRUE(log.Contains("Table Load : StageTable"));
    EXPECT_TRUE(log.Contains("Table Load Fail : FireTable"));
    // Nothing about a later table may be logged: the load ends at the first failure and does not
    // try the rest.
    EXPECT_FALSE(log.ContainsPart("ItemTable"));

    EXPECT_EQ(mgr.FindEx<BaseStageTable>()->Count(), 1);
    EXPECT_TRUE(mgr.GetTableByIndex(DataTableMgr::eTableType_StageTable)->LoadDone());
    EXPECT_FALSE(mgr.GetTableByIndex(DataTableMgr::eTableType_FireTable)->LoadDone());
    // Relies on the enum following the load order. The failed table and all those after it are
    // registered but empty, so lookups in them give null instead of failing.
    for (int i = DataTableMgr::eTableType_FireTable; i < DataTableMgr::eTableType_Max; ++i) {
        ASSERT_NE(mgr.GetTableByIndex(i), nullptr) << i;
        EXPECT_EQ(mgr.GetTableByIndex(i)->Count(), 0) << i;
    }
    EXPECT_EQ(TableHelper::GetStageTable(1)->m_szSkinPath, "Prefabs/UI/Stage_Skin_01");
    EXPECT_EQ(TableHelper::GetStageTable(2), nullptr);
    EXPECT_EQ(TableHelper::GetFireTable(101), nullptr);
}

TEST(TableRegistry, LookupsByNumberAndType) {
    ScopedResourceRoot root(Fixture("partial"));
    DataTableMgr& mgr = DataTableMgr::Instance();
    // Needs a registry that no earlier test has left filled. Before Initialize, a lookup gives
    // null instead of creating the table.
    EXPECT_EQ(mgr.FindEx<BaseItemTable>(), nullptr);  // before Initialize
    EXPECT_EQ(mgr.GetTableByIndex(0), nullptr);
    mgr.Initialize();
    EXPECT_EQ(mgr.GetTableByIndex(DataTableMgr::eTableType_UiLocalizedTable),
              mgr.FindEx<BaseUiLocalizedTable>());
    // Twelve tables are numbered 0 to 11, with this one last, so 12 and -1 are the nearest numbers
    // outside.
    EXPECT_EQ(mgr.GetTableByIndex(11)->SourceFileName(), "UiLocalizedTable");
    EXPECT_EQ(mgr.GetTableByIndex(12), nullptr);
    EXPECT_EQ(mgr.GetTableByIndex(-1), nullptr);
    EXPECT_FALSE(mgr.UnLoadTable(12));
    // Unloading a table that was never loaded still succeeds. Only an unknown number gives false.
    EXPECT_TRUE(mgr.UnLoadTable(0));

    mgr.LoadAll();
    mgr.UnLoadAll();
    ASSERT_NE(mgr.FindEx<BaseStageTable>(), nullptr);  // still registered, now empty
    EXPECT_EQ(mgr.FindEx<BaseStageTable>()->Count(), 0);

    platform::LogCapture log;
    mgr.Terminate();
    // The instance is gone after Terminate, so mgr must not be used from here on.
    EXPECT_FALSE(DataTableMgr::HasInstance());
    EXPECT_TRUE(log.Contains("Framework.Table.DataTableMgr Destroy!"));
}

TEST(TableStartup, GuardedLoadReportsInvalidDataInOneLine) {
    ScopedResourceRoot root(Fixture("badrow"));
    platform::LogCapture log;
    EXPECT_FALSE(LoadAllTablesGuarded());
    int errors = 0;
    // The comparison adds 1 for each error line. The sum must be exactly 1, so the exception is
    // reported once and not again by an outer level.
    for (const auto& line : log.Lines()) errors += line.level == platform::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(
        "Table Data Error : FireTable.xml, row index 102, column LimitTime : not a whole number \"1.5\""));
    // Row 102 is the bad one, and the single row before it stays loaded. The next check shows that
    // the item table was not filled.
    EXPECT_EQ(DataTableMgr::Instance().FindEx<BaseFireTable>()->Count(), 1);  // rows before the bad one
    EXPECT_EQ(DataTableMgr::Instance().FindEx<BaseItemTable>()->Count(), 0);
}

// The other way to fail: no exception is involved, and the cause is logged together with the name
// of the table that stopped the load.
TEST(TableStartup, GuardedLoadGivesFalseForUnreadableFiles) {
    ScopedResourceRoot root(Fixture("partial"));
    platform::LogCapture log;
    EXPECT_FALSE(LoadAllTablesGuarded());
    EXPECT_TRUE(log.Contains("Xml File Not Found - FireTable.xml"));
    EXPECT_TRUE(log.Contains("Table Load Fail : FireTable"));
}

}  // namespace
