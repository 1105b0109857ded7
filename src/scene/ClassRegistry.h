#pragma once
// Classes the game creates by their full dotted name ("Framework.Scene.CIScene",
// "Framework.UI.UIPopupMsgBox"): each registers a constructor that adds a
// component of the class to a holder object.
//
//   VOSKET_REGISTER_CLASS(UIPopupMsgBox, "Framework.UI.UIPopupMsgBox");
//
// in the class's .cpp registers it before main runs. A fallback registration
// stands in until the real class registers under the same name.
//
// The game is a static library: the linker leaves out an object file that
// nothing else references, and its registration with it. A class that is only
// ever created by name needs a reference from linked code (a registration
// function that code calls, as the stage screen has), or the library linked
// whole.
#include <functional>
#include <map>
#include <string>

#include "platform/core/Object.h"

namespace Framework {

class ClassRegistry {
public:
    using Factory = std::function<platform::Ref<platform::Component>(platform::Object& holder)>;

    static ClassRegistry& Main();

    // A later ordinary registration replaces a fallback one, never the reverse;
    // between two ordinary ones the first stays.
    void Register(const std::string& fullName, Factory factory, bool fallback = false);
    template <class T>
    void Register(const std::string& fullName, bool fallback = false) {
        Register(
            fullName, [](platform::Object& holder) -> platform::Ref<platform::Component> {
                return holder.AddComponent<T>();
            },
            fallback);
    }
    bool Has(const std::string& fullName) const;
    // A new component of the named class on holder; none for an unknown name.
    platform::Ref<platform::Component> Create(const std::string& fullName, platform::Object& holder) const;

private:
    struct Entry {
        Factory factory;
        bool fallback = false;
    };
    std::map<std::string, Entry> classes_;
};

template <class T>
struct ClassRegistration {
    ClassRegistration(const char* fullName, bool fallback = false) {
        ClassRegistry::Main().Register<T>(fullName, fallback);
    }
};

}  // namespace Framework

#define VOSKET_REGISTER_CLASS_JOIN2(a, b) a##b
#define VOSKET_REGISTER_CLASS_JOIN(a, b) VOSKET_REGISTER_CLASS_JOIN2(a, b)
#define VOSKET_REGISTER_CLASS(Type, FullName) \
    static const ::Framework::ClassRegistration<Type> VOSKET_REGISTER_CLASS_JOIN(vosketClassReg_, __LINE__)(FullName)
#define VOSKET_REGISTER_FALLBACK_CLASS(Type, FullName) \
    static const ::Framework::ClassRegistration<Type> VOSKET_REGISTER_CLASS_JOIN(vosketClassReg_, __LINE__)(FullName, true)
