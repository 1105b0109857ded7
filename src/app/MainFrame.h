#pragma once
// Marks the framework valid and creates the two lowest managers.
#include "app/Singleton.h"
#include "platform/core/Object.h"

namespace Framework {

class MainFrame : public Singleton<MainFrame> {
public:
    static constexpr const char* kFullTypeName = "Framework.MainFrame";

    bool Initialize(const platform::Ref<platform::Transform>& refParent);
    void Terminate();
    bool IsValidFramework() const { return _bValidFramework; }

private:
    platform::Ref<platform::Transform> _refMainRoot;
    bool _bValidFramework = false;
};

}  // namespace Framework
