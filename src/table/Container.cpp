/*
 * Drives the load of one table file: it opens the file, walks the children of the data section in
 * order and passes a reader for each to the caller's addRow. Trouble with the file itself comes
 * back as false after a log line. Bad row data leaves as an exception that names the file and the
 * row.
 */
#include "table/Container.h"

#include "platform/core/Log.h"
#include "table/TableException.h"
#include "table/TableFile.h"

namespace Framework::Table {

bool CargoBase::LoadRows(const std::string& fileName, const std::string& errorLine, const char* indexColumn,
                         const std::function<void(const BaseDataRow&)>& addRow) {
    TableFile file;
    if (!file.LoadXml(fileName)) {
        platform::Log::Error(errorLine);
        return false;
    }
    if (!file.DataTable() || !file.DataNode()) {
        platform::Log::Error("no Data");
        return false;
    }
    int position = 0;
    for (pugi::xml_node node = file.DataNode().first_child(); node; node = node.next_sibling()) {
        ++position;
        if (position > TableFile::kMaxRows)
            throw InvalidTableDataException(InvalidTableDataException::Reason::TooManyRows, {},
                                            "more than " + std::to_string(TableFile::kMaxRows) + " rows")
                .Located(fileName + ".xml", "position " + std::to_string(position));
        // Declared outside the try so the handler can tell how far it got: if Fetch itself threw
        // there is no reader, and the row is named by its position, counted from 1.
        std::optional<BaseDataRow> reader;
        try {
            reader = file.DataTable()->Fetch(node);
            addRow(*reader);
        } catch (const InvalidTableDataException& error) {
            std::optional<uint32_t> index = reader ? reader->PeekIndex(indexColumn) : std::nullopt;
            std::string row = index ? "index " + std::to_string(*index) : "position " + std::to_string(position);
            throw error.Located(fileName + ".xml", row);
        }
        reader->Release();
    }
    return true;
}

}  // namespace Framework::Table
