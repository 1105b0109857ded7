#pragma once
// Component singletons: managers that live as a component on a holder object
// of their own. T names itself with `static constexpr const char*
// kFullTypeName` ("Framework.Scene.SceneMgr").
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace Framework {

using platform::Ref;
using Transform = platform::Transform;

// Managers with an Initialize(parent) / Terminate() pair.
class ICommonMgr {
public:
    virtual ~ICommonMgr() = default;
    virtual bool Initialize(const Ref<Transform>& refParent) = 0;
    virtual void Terminate() = 0;
};

namespace detail {
// The registered component of type T: one already in the scene is adopted,
// else a hidden holder named after the type is made for it.
template <class T>
void FindOrCreate(Ref<T>& instance) {
    if (instance) return;
    Ref<T> found = platform::World::Current().FindObjectOfType<T>();
    if (found) {
        instance = found;
        return;
    }
    Ref<platform::Object> holder = platform::Object::Create(T::kFullTypeName);
    holder->hideFlags = platform::HideAndDontSave;
    // AddComponent runs the manager's own creation work at once.
    Ref<T> added = holder->AddComponent<T>();
    if (!instance) instance = added;
}

// Re-parents the holder of instance under refParent; the two error lines
// when it cannot.
template <class T>
bool Reparent(const Ref<T>& instance, const Ref<Transform>& refParent) {
    if (!instance || !instance->gameObject()) {
        platform::Log::Error(std::string(T::kFullTypeName) + "ValidateComponent() gameobject is null");
        return false;
    }
    Ref<Transform> tr = instance->transformRef();
    if (!tr) {
        platform::Log::Error(std::string(T::kFullTypeName) + "ValidateComponent() transform is null");
        return false;
    }
    tr->SetParent(refParent, false);
    return true;
}
}  // namespace detail

template <class T>
class MonoSingleton : public platform::Component {
public:
    // The registered component; created on a hidden holder on first access,
    // or adopted from a component of type T already in the scene.
    static T& Instance() {
        detail::FindOrCreate(instance_);
        return *instance_;
    }
    static bool Exists() { return static_cast<bool>(instance_); }

    virtual bool ValidateComponent(const Ref<Transform>& refParent) {
        if (!detail::Reparent(instance_, refParent)) return false;
        _mainObject = instance_->gameObject();
        _mainTransform = instance_->transformRef();
        return true;
    }

    virtual void ReleaseComponent() {
        if (!instance_) return;
        _mainObject.Reset();
        _mainTransform.Reset();
        Ref<platform::Object> obj = instance_->gameObject();
        if (obj) platform::Object::Destroy(obj);
        platform::Log::Info(std::string(T::kFullTypeName) + " Destroy!");
        instance_.Reset();
    }

    Ref<platform::Object> Root() const { return _mainObject; }
    Ref<Transform> RootTransform() const { return _mainTransform; }
    void SetHideFlags(int flags) {
        if (_mainObject) _mainObject->hideFlags = flags;
    }

    void OnDestroy() override {
        // Only the registered component clears the registration.
        if (instance_.RawPointer() == static_cast<T*>(this) || !instance_) instance_.Reset();
    }

protected:
    Ref<platform::Object> _mainObject;
    Ref<Transform> _mainTransform;

private:
    static inline Ref<T> instance_;
};

// A component singleton whose holder survives scene loads.
template <class T>
class MonoPersistSingleton : public platform::Component {
public:
    static T& Instance() {
        detail::FindOrCreate(instance_);
        return *instance_;
    }
    static bool Exists() { return static_cast<bool>(instance_); }

    void OnCreate() override {
        object().dontDestroyOnLoad = true;
        if (instance_) {
            if (instance_->gameObject()) platform::Object::Destroy(instance_->gameObject());
            return;
        }
        instance_ = self<T>();
    }

    virtual bool ValidateComponent(const Ref<Transform>& refParent) { return detail::Reparent(instance_, refParent); }

    virtual void ReleaseComponent() {
        // Destroying waits for the end of the frame: a second release before
        // then has nothing left to destroy or to report.
        if (instance_ && instance_->gameObject() && !instance_->gameObject()->destroyPending()) {
            platform::Object::Destroy(instance_->gameObject());
            platform::Log::Info(std::string(T::kFullTypeName) + " Destroy!");
        }
    }

    Ref<platform::Object> Root() const { return instance_ ? instance_->gameObject() : Ref<platform::Object>(); }

private:
    static inline Ref<T> instance_;
};

}  // namespace Framework
