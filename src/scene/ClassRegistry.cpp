/*
 * Keeps the map from dotted class names to factories that static registrations fill and
 * SceneMgr::CreateScene reads when it builds the scenes.
 */
#include "scene/ClassRegistry.h"

namespace Framework {

ClassRegistry& ClassRegistry::Main() {
    // Built on the first call, so static registrations in other source files find it ready
    // whatever order they run in.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(const std::string& fullName, Factory factory, bool fallback) {
    auto it = classes_.find(fullName);
    // Of two fallbacks the first stays too.
    if (it != classes_.end() && (fallback || !it->second.fallback)) return;
    classes_[fullName] = Entry{std::move(factory), fallback};
}

bool ClassRegistry::Has(const std::string& fullName) const { return classes_.count(fullName) != 0; }

platform::Ref<platform::Component> ClassRegistry::Create(const std::string& fullName, platform::Object& holder) const {
    auto it = classes_.find(fullName);
    if (it == classes_.end() || !it->second.factory) return {};
    return it->second.factory(holder);
}

}  // namespace Framework
