#pragma once
// In-memory tables: a container maps each row's index to the row object its
// own field reader filled from the table file. Rows keep file order, and the
// first row with a given index wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "table/BaseData.h"

namespace Framework::Table {

// What every row class implements.
template <class TRow>
class IContainer {
public:
    virtual ~IContainer() = default;
    // Fills the row object's fields from one row reader.
    virtual void DoField(const TRow& row) = 0;
    // The row's index, its key in the container.
    virtual uint32_t getidx() const = 0;
};

// The untyped base of all containers.
class CargoBase {
public:
    virtual ~CargoBase() = default;

    virtual bool IsExistIndex(int index) const = 0;
    // Loads "Table/<fileName>" and adds its rows.
    virtual bool Load(const std::string& fileName) = 0;
    // The same load with a shorter error line.
    virtual bool LoadTableXMLData(const std::string& fileName) = 0;
    virtual void Unload() = 0;
    virtual int Count() const = 0;
    virtual std::string SourceFileName() const { return {}; }

    static bool LoadContainer(CargoBase* container) {
        return container != nullptr && container->Load(container->SourceFileName());
    }

    int TableIndex() const { return _tableIndex; }
    bool LoadDone() const { return _loadDone; }
    void SetLoadDone(bool done) { _loadDone = done; }

protected:
    // Reads the file and hands each row reader to addRow, in file order. An
    // invalid row passes its error on, placed at the file and row; the rows
    // added before it stay.
    bool LoadRows(const std::string& fileName, const std::string& errorLine, const char* indexColumn,
                  const std::function<void(const BaseDataRow&)>& addRow);

private:
    int _tableIndex = 0;
    bool _loadDone = false;
    [[maybe_unused]] bool _useThreadDataLoad = false;  // loading always runs on the calling thread
};

template <class T>
class ContainerBase : public CargoBase {
public:
    struct Entry {
        int index;
        std::unique_ptr<T> row;
    };
    using Entries = std::vector<Entry>;

    // Rows in the order they were added, which is file order.
    const Entries& GetTableItems() const { return _dicItem; }
    const Entries& GetEnumrator() const { return _dicItem; }
    typename Entries::const_iterator begin() const { return _dicItem.begin(); }
    typename Entries::const_iterator end() const { return _dicItem.end(); }

    bool Get(int index, const T*& value) const {
        value = Find(index);
        return value != nullptr;
    }
    const T* Find(int index) const {
        auto it = _position.find(index);
        return it == _position.end() ? nullptr : _dicItem[it->second].row.get();
    }
    const T* Find(unsigned index) const { return Find(static_cast<int>(index)); }

    int Count() const override { return static_cast<int>(_dicItem.size()); }
    bool IsExistIndex(int index) const override { return _position.count(index) != 0; }
    std::string SourceFileName() const override { return T::kFileName; }

    bool Load(const std::string& fileName) override {
        return LoadRows(fileName, "ContainerBase Load xml file error!! : " + fileName, T::kIndexColumn,
                        [this](const BaseDataRow& reader) { AddRow(reader); });
    }
    bool LoadTableXMLData(const std::string& fileName) override {
        return LoadRows(fileName, "ContainerBase Load xml file error!!", T::kIndexColumn,
                        [this](const BaseDataRow& reader) { AddRow(reader); });
    }
    void Unload() override {
        _dicItem.clear();
        _position.clear();
    }

private:
    void AddRow(const BaseDataRow& reader) {
        auto row = std::make_unique<T>();
        row->DoField(reader);
        int key = static_cast<int>(row->getidx());
        if (_position.count(key) != 0) return;  // a repeated index: the first row stays
        _position.emplace(key, _dicItem.size());
        _dicItem.push_back({key, std::move(row)});
    }

    Entries _dicItem;
    std::unordered_map<int, size_t> _position;
};

}  // namespace Framework::Table
