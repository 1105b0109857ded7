#pragma once
// Listener lists for widget events: click, value changed.
#include <functional>
#include <vector>

namespace platform {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // A listener may add or clear listeners while this runs; the ones present
    // when it started all run.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& fn : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace platform
