/*
 * Turns the XML cells of table rows into checked strings and numbers. A cell is found by column
 * name among a row's direct children, its text is gathered from all descendants and trimmed, and
 * numeric text then goes through ParseNumber. The readers report bad data through Fail, as an
 * exception with reason and column, while PeekIndex returns nothing instead, because it helps
 * describe a row that has already failed. Readers hold only a node handle, so the parsed document
 * must outlive them.
 */
#include "table/BaseData.h"

#include "platform/core/Log.h"
#include "table/NumberParse.h"
#include "table/TableException.h"

namespace Framework::Table {
namespace {

using Reason = InvalidTableDataException::Reason;

[[noreturn]] void Fail(Reason reason, std::string_view column, std::string detail) {
    throw InvalidTableDataException(reason, std::string(column), std::move(detail));
}

// A substring match: "value" and "value2" pass, "Value" and a nameless text node do not.
bool NameHasValue(pugi::xml_node node) { return std::string_view(node.name()).find("value") != std::string_view::npos; }

// Counts child nodes of every kind, not just value elements, so stray text adds to the count
// _GetArrayData compares.
size_t ChildCount(pugi::xml_node node) {
    size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) ++count;
    return count;
}

// Walks the subtree in document order without recursion: a damaged file may
// nest elements far deeper than the stack would allow.
void AppendText(pugi::xml_node node, std::string& out) {
    // For an element holding x, a child element with y, then z, the result is xyz. After a leaf
    // the walk climbs to the nearest ancestor with a next sibling; stopping at node keeps it out
    // of node's own siblings.
    for (pugi::xml_node at = node; at;) {
        if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) out += at.value();
        if (pugi::xml_node child = at.first_child()) {
            at = child;
            continue;
        }
        while (at != node && !at.next_sibling()) at = at.parent();
        at = at == node ? pugi::xml_node() : at.next_sibling();
    }
}

void CheckLength(const std::string& text, size_t destSize, std::string_view column) {
    size_t length = CharacterCount(text);
    if (length > destSize)
        Fail(Reason::TooLong, column,
             "text of " + std::to_string(length) + " characters, at most " + std::to_string(destSize) + " allowed");
}

template <class T>
T ParseCell(const std::string& text, std::string_view column) {
    T value{};
    switch (ParseNumber(text, value)) {
        case NumberParseResult::Ok:
            return value;
        case NumberParseResult::NotANumber:
            Fail(Reason::NotANumber, column, "not a number \"" + text + "\"");
        case NumberParseResult::NotWholeNumber:
            Fail(Reason::NotWholeNumber, column, "not a whole number \"" + text + "\"");
        case NumberParseResult::OutOfRange:
            // Leaves the switch for the Fail below, which does not return, so no path runs off the
            // end without a value.
            break;
    }
    Fail(Reason::OutOfRange, column, "number out of range \"" + text + "\"");
}

}  // namespace

std::string InnerText(pugi::xml_node node) {
    std::string text;
    AppendText(node, text);
    return text;
}

// The result is a view into the argument. A caller that trims a temporary InnerText must copy the
// view to a string in the same expression, as the readers here do.
std::string_view TrimText(std::string_view text) {
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && white(text.front())) text.remove_prefix(1);
    while (!text.empty() && white(text.back())) text.remove_suffix(1);
    return text;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    // "aé" is three bytes, 61 C3 A9; A9 is a continuation byte and is skipped, so the count is 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;  // every byte that starts a code point
    return count;
}

// ---- BaseData

bool BaseData::Init(pugi::xml_node node) {
    if (!node) return false;
    // A childless node is kept although the result is false; a null node leaves the earlier one in
    // place.
    _mainNode = node;
    return static_cast<bool>(node.first_child());
}

// Looks at direct child elements only, and the first of several with the same name wins.
pugi::xml_node BaseData::FindColumn(std::string_view name) const {
    for (pugi::xml_node child = _mainNode.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && name == child.name()) return child;
    return {};
}

void BaseData::_GetData(std::string& text, std::string_view name) const {
    pugi::xml_node cell = FindColumn(name);
    if (!cell) {
        platform::Log::Info("_GetData : " + std::string(name));
        Fail(Reason::MissingColumn, name, "column missing");
    }
    text = std::string(TrimText(InnerText(cell)));
}

void BaseData::_GetArrayData(std::vector<std::string>& dest, size_t arraySize, std::string_view name) const {
    pugi::xml_node cell = FindColumn(name);
    if (!cell) {
        platform::Log::Info("_GetArrayData : " + std::string(name));
        Fail(Reason::MissingColumn, name, "column missing");
    }
    size_t count = ChildCount(cell);
    // An empty cell fails even for arraySize 0. The test precedes the assign, so a wrong count
    // leaves dest as it was.
    if (count == 0 || count != arraySize)
        Fail(Reason::BadArrayCell, name,
             std::to_string(count) + " values, " + std::to_string(arraySize) + " expected");
    dest.assign(arraySize, std::string());
    size_t i = 0;
    for (pugi::xml_node value = cell.first_child(); value; value = value.next_sibling(), ++i) {
        if (!NameHasValue(value))
            Fail(Reason::NotAValueElement, name, "element \"" + std::string(value.name()) + "\" is not a value");
        dest[i] = std::string(TrimText(InnerText(value)));
    }
}

void BaseData::GetStringData(std::string& text, size_t destSize, std::string_view name) const {
    pugi::xml_node cell = FindColumn(name);
    if (!cell) Fail(Reason::MissingColumn, name, "column missing");
    std::string read(TrimText(InnerText(cell)));
    // Checked on a local copy, so a text that is too long leaves the caller's string unchanged.
    CheckLength(read, destSize, name);
    text = std::move(read);
}

void BaseData::GetArrayStringData(StringSlots& dest, size_t destSize, size_t arraySize,
                                  std::string_view name) const {
    pugi::xml_node cell = FindColumn(name);
    if (!cell) Fail(Reason::MissingColumn, name, "column missing");
    if (!cell.first_child()) Fail(Reason::BadArrayCell, name, "no values");
    // Starts with all slots unset: two values for arraySize 3 leave the third as nullopt, while an
    // empty value element becomes an empty text.
    dest.assign(arraySize, std::nullopt);
    size_t i = 0;
    for (pugi::xml_node value = cell.first_child(); value; value = value.next_sibling(), ++i) {
        if (!NameHasValue(value))
            Fail(Reason::NotAValueElement, name, "element \"" + std::string(value.name()) + "\" is not a value");
        if (i >= arraySize)
            Fail(Reason::TooManyValues, name, "more than " + std::to_string(arraySize) + " values");
        std::string text(TrimText(InnerText(value)));
        CheckLength(text, destSize, name);
        dest[i] = std::move(text);
    }
}

// ---- BaseDataRow

template <class T>
void BaseDataRow::ReadScalar(T& value, std::string_view name) const {
    // Zero first: an empty cell keeps it, and a throw leaves 0 instead of an old value.
    value = 0;
    std::string text;
    _GetData(text, name);
    if (!text.empty()) value = ParseCell<T>(text, name);
}

template <class T>
void BaseDataRow::ReadArray(std::vector<T>& value, size_t destSize, std::string_view name) const {
    value.assign(destSize, T{});
    std::vector<std::string> texts;
    _GetArrayData(texts, destSize, name);
    for (size_t i = 0; i < destSize; ++i)
        if (!texts[i].empty()) value[i] = ParseCell<T>(texts[i], name);
}

// The header's inline overloads call these templates from other source files, where the bodies are
// not visible. A new cell type needs its instantiation here too, or linking fails.
template void BaseDataRow::ReadArray(std::vector<uint8_t>&, size_t, std::string_view) const;
template void BaseDataRow::ReadArray(std::vector<int16_t>&, size_t, std::string_view) const;
template void BaseDataRow::ReadArray(std::vector<uint16_t>&, size_t, std::string_view) const;
template void BaseDataRow::ReadArray(std::vector<float>&, size_t, std::string_view) const;
template void BaseDataRow::ReadArray(std::vector<int32_t>&, size_t, std::string_view) const;
template void BaseDataRow::ReadArray(std::vector<uint32_t>&, size_t, std::string_view) const;
template void BaseDataRow::ReadScalar(uint8_t&, std::string_view) const;
template void BaseDataRow::ReadScalar(int16_t&, std::string_view) const;
template void BaseDataRow::ReadScalar(uint16_t&, std::string_view) const;
template void BaseDataRow::ReadScalar(float&, std::string_view) const;
template void BaseDataRow::ReadScalar(int32_t&, std::string_view) const;
template void BaseDataRow::ReadScalar(uint32_t&, std::string_view) const;

std::optional<uint32_t> BaseDataRow::PeekIndex(std::string_view name) const {
    pugi::xml_node cell = FindColumn(name);
    if (!cell) return std::nullopt;
    std::string text(TrimText(InnerText(cell)));
    uint32_t value = 0;
    // An empty cell counts as index 0, as in ReadScalar; a text that does not parse gives nothing.
    if (!text.empty() && ParseNumber(text, value) != NumberParseResult::Ok) return std::nullopt;
    return value;
}

// ---- BaseTable

pugi::xml_node BaseTable::GetNode(pugi::xml_node node, std::string_view name) {
    if (!node) return {};
    if (name == node.name()) return node;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (pugi::xml_node found = GetNode(child, name)) return found;
    return {};
}

std::optional<BaseDataRow> BaseTable::Fetch(pugi::xml_node node) const {
    if (!node) return std::nullopt;
    // Tested here because BaseDataRow's constructor discards the result of Init. No single column
    // is at fault, so the column name is blank.
    if (!node.first_child()) Fail(Reason::EmptyRow, "", "row has no cells");
    return BaseDataRow(node);
}

}  // namespace Framework::Table
