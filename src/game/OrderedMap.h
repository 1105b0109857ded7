#pragma once
// A small map that keeps insertion order: the saved formats list entries in
// the order they were added.
#include <algorithm>
#include <utility>
#include <vector>

namespace Framework {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    V* Find(const K& k) {
        auto it = std::find_if(items_.begin(), items_.end(), [&k](const value_type& p) { return p.first == k; });
        return it == items_.end() ? nullptr : &it->second;
    }
    const V* Find(const K& k) const { return const_cast<OrderedMap*>(this)->Find(k); }
    bool Contains(const K& k) const { return Find(k) != nullptr; }
    // Inserts at the end or overwrites in place.
    void Set(const K& k, V v) {
        if (V* cur = Find(k)) *cur = std::move(v);
        else items_.emplace_back(k, std::move(v));
    }
    bool Erase(const K& k) {
        auto it = std::find_if(items_.begin(), items_.end(), [&k](const value_type& p) { return p.first == k; });
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }

    // Removes the entry at it; the next entry's position.
    auto Erase(typename std::vector<value_type>::iterator it) { return items_.erase(it); }

private:
    std::vector<value_type> items_;
};

}  // namespace Framework
