#pragma once
// Ref<T>: a weak handle to a scene object, a transform or a component.
// It tests false once what it points at has been destroyed, so "exists"
// in game code is simply `if (ref)`.
#include <memory>
#include <type_traits>

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr, std::weak_ptr<const void> life) : ptr_(ptr), life_(std::move(life)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Get()), life_(other.Life()) {}

    T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Identity: two handles to the same thing are equal even after it died.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        if (static_cast<const void*>(ptr_) != static_cast<const void*>(o.RawPointer())) return false;
        return ptr_ == nullptr || (!life_.owner_before(o.Life()) && !o.Life().owner_before(life_));
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // A Ref of another type to the same thing, when it is one (dynamic cast).
    template <class U>
    Ref<U> As() const {
        T* p = Get();
        if (!p) return {};
        U* u = dynamic_cast<U*>(p);
        if (!u) return {};
        return Ref<U>(u, life_);
    }

    const std::weak_ptr<const void>& Life() const { return life_; }
    T* RawPointer() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace platform
