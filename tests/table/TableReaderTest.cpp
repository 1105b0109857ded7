/*
 * Reads small XML rows through BaseDataRow and checks the values they give, or the failure reason
 * when a cell is malformed. Most tests wrap literal cells in a row element, read them by column
 * name and turn a thrown exception into its reason, so a test can go on and inspect what the
 * failed call left in its output. The last test works one level up, on finding a section node and
 * fetching rows from it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Log.h"
#include "table/BaseData.h"
#include "table/TableException.h"

namespace {

using Framework::Table::BaseDataRow;
using Framework::Table::BaseTable;
using Framework::Table::InvalidTableDataException;
using Framework::Table::StringSlots;
using Reason = InvalidTableDataException::Reason;

// One row element parsed from text; the document lives as long as the row.
class Row {
public:
    // EXPECT is needed because a fatal ASSERT returns from its function, which a constructor does
    // not allow. The text must be parsed before Init, since the reader gets a node of this
    // document.
    explicit Row(const std::string& cells) {
        EXPECT_TRUE(doc_.load_string(("<row>" + cells + "</row>").c_str()));
        reader_.Init(doc_.first_child());
    }
    const BaseDataRow& operator*() const { return reader_; }
    const BaseDataRow* operator->() const { return &reader_; }

private:
    // Declared before reader_ so that it is destroyed after it: pugixml nodes are handles into the
    // document, not copies.
    pugi::xml_document doc_;
    BaseDataRow reader_;
};

// Only InvalidTableDataException is caught; any other exception leaves the helper and fails the
// test in gtest.
template <class Read>
Reason FailureOf(Read read) {
    try {
        read();
    } catch (const InvalidTableDataException& e) {
        return e.GetReason();
    }
    // ADD_FAILURE does not return, so a value is still needed. MissingColumn is also a real
    // reason, so a caller expecting it would compare equal, and only this recorded failure shows
    // that nothing was thrown.
    ADD_FAILURE() << "no InvalidTableDataException";
    return Reason::MissingColumn;
}

TEST(TableReader, ScalarCells) {
    Row row("<Empty></Empty><Blank>  \n </Blank><Spaced> 12 </Spaced><Nested>1<b>2</b><![CDATA[3]]></Nested>"
            "<Index>1</Index><Index>2</Index>");
    // Starts non-zero so that the 0 read from the empty cell must have been written by the call.
    uint32_t value = 99;
    row->GetData(value, "Empty");
    EXPECT_EQ(value, 0u);
    row->GetData(value, "Blank");
    EXPECT_EQ(value, 0u);
    row->GetData(value, "Spaced");
    EXPECT_EQ(value, 12u);
    row->GetData(value, "Nested");  // the text of the cell and all it holds
    EXPECT_EQ(value, 123u);
    row->GetData(value, "Index");  // the first of two cells of one name
    EXPECT_EQ(value, 1u);
}

TEST(TableReader, MissingScalarColumnLogsAndThrows) {
    Row row("<index>5</index>");
    platform::LogCapture log;
    // Starts at 7 so that the later 0 proves the output is cleared even when the column is
    // missing.
    uint32_t value = 7;
    EXPECT_EQ(FailureOf([&] { row->GetData(value, "Index"); }), Reason::MissingColumn);  // names are case-sensitive
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(log.Contains("_GetData : Index"));
}

TEST(TableReader, BadNumbersThrowWithTheColumn) {
    // Each cell breaks a different rule: 1.5 is a number but not whole, -3 is whole but below the
    // unsigned range, and many is no number.
    Row row("<A>1.5</A><B>-3</B><C>many</C>");
    uint32_t value = 0;
    EXPECT_EQ(FailureOf([&] { row->GetData(value, "A"); }), Reason::NotWholeNumber);
    EXPECT_EQ(FailureOf([&] { row->GetData(value, "B"); }), Reason::OutOfRange);
    // Written out instead of using FailureOf because the column and the message are checked too.
    try {
        row->GetData(value, "C");
        FAIL();
    } catch (const InvalidTableDataException& e) {
        EXPECT_EQ(e.GetReason(), Reason::NotANumber);
        EXPECT_EQ(e.Column(), "C");
        EXPECT_NE(std::string(e.what()).find("many"), std::string::npos);
    }
}

TEST(TableReader, NumericArrays) {
    // An empty element counts as 0 and keeps its place. The names value, value2 and myvalue are
    // accepted, while item is not.
    Row row("<Three><value>4</value><value></value><value>7</value></Three>"
            "<Names><value>1</value><value2>2</value2><myvalue>3</myvalue></Names>"
            "<Two><value>1</value><value>2</value></Two>"
            "<Four><value>1</value><value>2</value><value>3</value><value>4</value></Four>"
            "<Item><value>1</value><item>2</item><value>3</value></Item>"
            "<None></None>");
    std::vector<uint32_t> values;
    row->GetArrayData(values, 3, "Three");
    EXPECT_EQ(values, (std::vector<uint32_t>{4, 0, 7}));
    std::array<uint32_t, 3> fixed{};
    row->GetArrayData(fixed, "Names");
    EXPECT_EQ(fixed, (std::array<uint32_t, 3>{1, 2, 3}));

    // values still holds 4, 0, 7 here, so the zeros checked next come from this failing call.
    EXPECT_EQ(FailureOf([&] { row->GetArrayData(values, 3, "Two"); }), Reason::BadArrayCell);
    EXPECT_EQ(values, (std::vector<uint32_t>(3, 0)));  // zeroed before the failure
    EXPECT_EQ(FailureOf([&] { row->GetArrayData(values, 3, "Four"); }), Reason::BadArrayCell);
    // This cell has the right count of three, so the name of its second element is what fails.
    EXPECT_EQ(FailureOf([&] { row->GetArrayData(values, 3, "Item"); }), Reason::NotAValueElement);
    // An empty cell is an error for an array, though a scalar read takes it as 0.
    EXPECT_EQ(FailureOf([&] { row->GetArrayData(values, 3, "None"); }), Reason::BadArrayCell);

    platform::LogCapture log;
    EXPECT_EQ(FailureOf([&] { row->GetArrayData(values, 3, "Missing"); }), Reason::MissingColumn);
    EXPECT_TRUE(log.Contains("_GetArrayData : Missing"));
}

TEST(TableReader, StringLimitsCountCharacters) {
    const std::string limit(128, 'a');
    const std::string korean = "\xEB\xB6\x88";  // one character, three bytes
    std::string fourKorean;
    for (int i = 0; i < 4; ++i) fourKorean += korean;
    // Over is 129 characters, one past the limit. Wide is 4 characters in 12 bytes, so passing at
    // limit 4 and failing at 3 shows that bytes are not what is counted.
    Row row("<Exact>" + limit + "</Exact><Over>" + limit + "b</Over><Wide>" + fourKorean + "</Wide>");
    std::string text;
    row->GetStringData(text, 128, "Exact");
    EXPECT_EQ(text, limit);
    EXPECT_EQ(FailureOf([&] { row->GetStringData(text, 128, "Over"); }), Reason::TooLong);
    row->GetStringData(text, 4, "Wide");
    EXPECT_EQ(text, fourKorean);
    EXPECT_EQ(FailureOf([&] { row->GetStringData(text, 3, "Wide"); }), Reason::TooLong);
    platform::LogCapture log;
    EXPECT_EQ(FailureOf([&] { row->GetStringData(text, 128, "Missing"); }), Reason::MissingColumn);
    // Unlike scalar and array reads, a missing string column throws without logging.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TableReader, StringArrays) {
    std::string eight, eleven;
    // The spaces around each text are there to be trimmed: the first slot must read t0.
    for (int i = 0; i < 8; ++i) eight += "<value> t" + std::to_string(i) + " </value>";
    for (int i = 0; i < 11; ++i) eleven += "<value>t</value>";
    Row row("<Eight>" + eight + "</Eight><Eleven>" + eleven + "</Eleven><Empty></Empty>"
            "<Blank><value></value></Blank><Bad><value>a</value><text>b</text></Bad>");
    StringSlots slots;
    // Eight texts for ten slots is allowed; the last two slots stay without a value.
    row->GetArrayStringData(slots, 512, 10, "Eight");
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots[0], "t0");
    EXPECT_EQ(slots[7], "t7");
    EXPECT_FALSE(slots[8].has_value());
    EXPECT_FALSE(slots[9].has_value());
    // The slots are reused on purpose: slot 1 held t1 from the previous read and must be reset.
    row->GetArrayStringData(slots, 512, 10, "Blank");
    EXPECT_EQ(slots[0], "");  // an empty text, not a missing one
    EXPECT_FALSE(slots[1].has_value());

    EXPECT_EQ(FailureOf([&] { row->GetArrayStringData(slots, 512, 10, "Eleven"); }), Reason::TooManyValues);
    // No value element at all is an error, while one empty value element, as in Blank, is not.
    EXPECT_EQ(FailureOf([&] { row->GetArrayStringData(slots, 512, 10, "Empty"); }), Reason::BadArrayCell);
    EXPECT_EQ(FailureOf([&] { row->GetArrayStringData(slots, 512, 10, "Bad"); }), Reason::NotAValueElement);
    // Even after trimming, t0 has two characters, one over this limit.
    EXPECT_EQ(FailureOf([&] { row->GetArrayStringData(slots, 1, 10, "Eight"); }), Reason::TooLong);
}

TEST(TableReader, SectionsAndRows) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<t><a><data><x/></data></a><data><row/><row><Index>1</Index></row></data></t>"));
    BaseTable root(doc.first_child());
    pugi::xml_node data = BaseTable::GetNode(doc.first_child(), "data");
    EXPECT_EQ(data.parent().name(), std::string("a"));  // pre-order: the first in document order
    // The search includes the node it starts from.
    EXPECT_EQ(BaseTable::GetNode(doc.first_child(), "t"), doc.first_child());
    EXPECT_FALSE(BaseTable::GetNode(doc.first_child(), "Data"));

    pugi::xml_node rows = doc.first_child().last_child();
    // A null node gives an empty result, whereas a row element without cells throws.
    EXPECT_FALSE(root.Fetch(pugi::xml_node()).has_value());
    EXPECT_EQ(FailureOf([&] { root.Fetch(rows.first_child()); }), Reason::EmptyRow);
    EXPECT_TRUE(root.Fetch(rows.last_child()).has_value());
}

}  // namespace
