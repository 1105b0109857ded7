#pragma once
// Singleton<T>: the base of the game's plain (non-component) managers.
// T names itself with `static constexpr const char* kFullTypeName`, the
// dotted full type name used in log lines ("Framework.MainFrame").
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace Framework {

template <class T>
class Singleton {
public:
    virtual ~Singleton() { Dispose(false); }

    static T& Instance() {
        if (!instance_) instance_ = std::make_unique<T>();
        return *instance_;
    }
    // True while an instance exists; does not create one.
    static bool HasInstance() { return instance_ != nullptr; }

    virtual void Dispose() { Dispose(true); }

    // Disposes the instance, forgets it and logs "<type> Destroy!". The object
    // this is called on is gone when it returns.
    virtual void ReleaseComponent() {
        if (!instance_) return;
        instance_->Dispose();
        std::unique_ptr<T> gone = std::move(instance_);
        platform::Log::Info(std::string(T::kFullTypeName) + " Destroy!");
    }


protected:
    Singleton() = default;
    virtual void Dispose(bool bDisposing) {
        (void)bDisposing;
        if (!m_bDisposed) m_bDisposed = true;
    }

private:
    static inline std::unique_ptr<T> instance_;
    bool m_bDisposed = false;
};

}  // namespace Framework
