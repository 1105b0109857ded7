#pragma once
// One parsed table file, "Table/<name>" in the resource store. It is built
// and dropped inside a single container load; the element tree it owns is
// only read through the readers it sets up.
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "table/BaseData.h"

namespace Framework::Table {

class TableFile {
public:
    // Limits far above the game's own tables (the largest is some 70 KB and
    // about a hundred rows): a file or a row count beyond them is refused as
    // a damaged table, so no table can take the memory of the machine.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr int kMaxRows = 4096;

    TableFile() = default;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;
    virtual ~TableFile() = default;

    // Reads and parses the file; false with an error line when it is
    // missing, empty or not well-formed XML, false without a line when its
    // root element is missing or has no children.
    virtual bool LoadXml(const std::string& strFileName);
    // A reader over the root element; false without a root or when the root
    // has no children.
    bool SetMetaData();
    // Drops the readers and section nodes; the root and the file name stay.
    void UnloadXml();

    pugi::xml_node DataNode() const { return _dataNode; }
    pugi::xml_node ColumnNode() const { return _columNode; }
    const BaseTable* DataTable() const { return _dataTable ? &*_dataTable : nullptr; }
    const BaseTable* ColumTable() const { return _columTable ? &*_columTable : nullptr; }
    const std::string& FileName() const { return _fileName; }

private:
    pugi::xml_document _document;
    std::string _fileName;
    pugi::xml_node _dataNode;
    pugi::xml_node _columNode;
    pugi::xml_node _mainElement;
    std::optional<BaseTable> _dataTable;
    std::optional<BaseTable> _columTable;
    std::optional<BaseTable> _mainTable;
};

}  // namespace Framework::Table
