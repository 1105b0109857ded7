#pragma once
// Readers over one element of a parsed table file. BaseData reads cell text,
// BaseDataRow turns one row's cells into typed values, BaseTable walks a
// section ("data", "colums" or the root). Readers only refer to nodes of the
// document their TableFile owns; every value they hand out is a copy.
//
// Every reader either fills its output or throws InvalidTableDataException;
// none of them returns a status.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace Framework::Table {

// A string array slot with no value element holds no text at all, which is
// not the same as an empty text.
using StringSlots = std::vector<std::optional<std::string>>;

// The text of a node and all its descendants, untrimmed.
std::string InnerText(pugi::xml_node node);
// Leading and trailing ASCII white space removed.
std::string_view TrimText(std::string_view text);
// Length in characters (code points) of UTF-8 text; the column limits count these.
size_t CharacterCount(std::string_view text);

class BaseData {
public:
    // False for no node; else remembers it and says whether it has children.
    bool Init(pugi::xml_node node);
    void Release() {}
    pugi::xml_node Node() const { return _mainNode; }

    // A string cell of at most destSize characters.
    void GetStringData(std::string& text, size_t destSize, std::string_view name) const;
    // A string array of arraySize slots, each at most destSize characters;
    // the cell may hold fewer values than slots.
    void GetArrayStringData(StringSlots& dest, size_t destSize, size_t arraySize, std::string_view name) const;

protected:
    // The trimmed text of the first child element called name.
    void _GetData(std::string& text, std::string_view name) const;
    // The trimmed texts of an array cell with exactly arraySize value elements.
    void _GetArrayData(std::vector<std::string>& dest, size_t arraySize, std::string_view name) const;

    pugi::xml_node FindColumn(std::string_view name) const;

    pugi::xml_node _mainNode;
};

class BaseDataRow : public BaseData {
public:
    BaseDataRow() = default;
    explicit BaseDataRow(pugi::xml_node node) { Init(node); }

    // Scalar cells: an empty cell reads as 0.
    void GetData(uint8_t& value, std::string_view name) const { ReadScalar(value, name); }
    void GetData(int16_t& value, std::string_view name) const { ReadScalar(value, name); }
    void GetData(uint16_t& value, std::string_view name) const { ReadScalar(value, name); }
    void GetData(float& value, std::string_view name) const { ReadScalar(value, name); }
    void GetData(int32_t& value, std::string_view name) const { ReadScalar(value, name); }
    void GetData(uint32_t& value, std::string_view name) const { ReadScalar(value, name); }

    // Array cells of exactly destSize values; an empty value reads as 0.
    // value is resized and zeroed before anything is read.
    void GetArrayData(std::vector<uint8_t>& value, size_t destSize, std::string_view name) const { ReadArray(value, destSize, name); }
    void GetArrayData(std::vector<int16_t>& value, size_t destSize, std::string_view name) const { ReadArray(value, destSize, name); }
    void GetArrayData(std::vector<uint16_t>& value, size_t destSize, std::string_view name) const { ReadArray(value, destSize, name); }
    void GetArrayData(std::vector<float>& value, size_t destSize, std::string_view name) const { ReadArray(value, destSize, name); }
    void GetArrayData(std::vector<int32_t>& value, size_t destSize, std::string_view name) const { ReadArray(value, destSize, name); }
    void GetArrayData(std::vector<uint32_t>& value, size_t destSize, std::string_view name) const { ReadArray(value, destSize, name); }

    // The same for a fixed-size field: the array's size is the length.
    template <class T, size_t N>
    void GetArrayData(std::array<T, N>& value, std::string_view name) const {
        value.fill(T{});
        std::vector<T> read;
        ReadArray(read, N, name);
        for (size_t i = 0; i < N; ++i) value[i] = read[i];
    }

    // The row's key as an unsigned number, if its cell is present and reads;
    // never logs or throws. Used to say which row failed.
    std::optional<uint32_t> PeekIndex(std::string_view name) const;

private:
    template <class T>
    void ReadScalar(T& value, std::string_view name) const;
    template <class T>
    void ReadArray(std::vector<T>& value, size_t destSize, std::string_view name) const;
};

class BaseTable : public BaseData {
public:
    BaseTable() = default;
    explicit BaseTable(pugi::xml_node node) { Init(node); }

    // Depth-first, pre-order search from node itself for the first node
    // called name; an empty node when there is none.
    static pugi::xml_node GetNode(pugi::xml_node node, std::string_view name);
    // A row reader over node; none for no node. A node without children is
    // an empty row and fails.
    std::optional<BaseDataRow> Fetch(pugi::xml_node node) const;
};

}  // namespace Framework::Table
