/*
 * Builds fixture paths and swaps the process-wide resource root for one scope, so nested guards
 * must end in reverse order.
 */
#pragma once
// Points the resource store at another folder for one test and resets the
// table registry around it.
#include <filesystem>
#include <string>

#include "platform/resources/ResourceStore.h"
#include "table/DataTableMgr.h"

namespace table_test {

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(VOSKET_TEST_FIXTURES) / "table" / name;
}

class ScopedResourceRoot {
public:
    explicit ScopedResourceRoot(const std::filesystem::path& root)
        : previous_(platform::ResourceStore::Main().Root()) {
        platform::ResourceStore::Main().SetRoot(root);
        ReleaseTables();
    }
    ~ScopedResourceRoot() {
        // Tables are ended while the root they were used under is still set.
        ReleaseTables();
        platform::ResourceStore::Main().SetRoot(previous_);
    }
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

private:
    static void ReleaseTables() {
        // Without an instance there is nothing to end, and Instance() is not called.
        if (Framework::Table::DataTableMgr::HasInstance()) Framework::Table::DataTableMgr::Instance().Terminate();
    }
    // A copy, because SetRoot replaces the store's own value.
    std::filesystem::path previous_;
};

}  // namespace table_test
