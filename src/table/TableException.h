#pragma once
// The one error the table layer throws: a table file whose rows do not match
// the columns a row class reads. The readers only know the column; the
// container that drives the load adds the file and the row before it passes
// the error on.
#include <stdexcept>
#include <string>

namespace Framework::Table {

class InvalidTableDataException : public std::runtime_error {
public:
    enum class Reason {
        MissingColumn,     // the row has no element of the column's name
        BadArrayCell,      // an array cell without values or with the wrong count
        NotAValueElement,  // an array cell child whose name lacks "value"
        TooManyValues,     // a string array with more values than slots
        TooLong,           // a string longer than the column allows
        EmptyRow,          // a row element without any cell
        NotANumber,        // text that does not read as a number
        NotWholeNumber,    // a fraction in an integer column
        OutOfRange,        // a number the column's type cannot hold
        TooManyRows,       // more rows than any table may hold (TableFile::kMaxRows)
    };

    InvalidTableDataException(Reason reason, std::string column, std::string detail);

    // The same error, placed: fileName is the table file ("FireTable.xml"),
    // row says which row ("index 103", or "position 4" when the row's index
    // could not be read).
    InvalidTableDataException Located(std::string fileName, std::string row) const;

    Reason GetReason() const { return reason_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& Row() const { return row_; }
    const std::string& Column() const { return column_; }
    const std::string& Detail() const { return detail_; }

private:
    InvalidTableDataException(Reason reason, std::string fileName, std::string row, std::string column,
                              std::string detail);
    static std::string Describe(const std::string& fileName, const std::string& row, const std::string& column,
                                const std::string& detail);

    Reason reason_;
    std::string fileName_;
    std::string row_;
    std::string column_;
    std::string detail_;
};

}  // namespace Framework::Table
