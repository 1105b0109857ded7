/*
 * Builds the error in up to two steps: a reader throws it with just the column, and Located makes
 * a copy that also carries file and row. Describe composes the what() text from whichever parts
 * are known.
 */
#include "table/TableException.h"

#include <utility>

namespace Framework::Table {

InvalidTableDataException::InvalidTableDataException(Reason reason, std::string column, std::string detail)
    : InvalidTableDataException(reason, {}, {}, std::move(column), std::move(detail)) {}

// The base class is initialized before the members, so Describe reads the strings before they are
// moved from.
InvalidTableDataException::InvalidTableDataException(Reason reason, std::string fileName, std::string row,
                                                     std::string column, std::string detail)
    : std::runtime_error(Describe(fileName, row, column, detail)),
      reason_(reason),
      fileName_(std::move(fileName)),
      row_(std::move(row)),
      column_(std::move(column)),
      detail_(std::move(detail)) {}

// Returns a new object because the message of a std::runtime_error is fixed at construction.
InvalidTableDataException InvalidTableDataException::Located(std::string fileName, std::string row) const {
    return InvalidTableDataException(reason_, std::move(fileName), std::move(row), column_, detail_);
}

std::string InvalidTableDataException::Describe(const std::string& fileName, const std::string& row,
                                                const std::string& column, const std::string& detail) {
    std::string text;
    auto add = [&text](const std::string& part) {
        if (part.empty()) return;
        if (!text.empty()) text += ", ";
        text += part;
    };
    add(fileName);
    if (!row.empty()) add("row " + row);
    if (!column.empty()) add("column " + column);
    // With all parts set: "FireTable.xml, row index 103, column LimitTime : " and then the detail.
    if (text.empty()) return detail;
    return text + " : " + detail;
}

}  // namespace Framework::Table
