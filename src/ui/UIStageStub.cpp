// A stand-in stage screen so the stage scene can be entered before the real
// stage screen exists. It loads "Prefabs/UI/UIStage" when that template is
// there and an empty root otherwise. Delete this file (and its one call in
// UIMgr.cpp) once the real screen registers "Framework.UI.UIStage".
#include "app/ResourceMgr.h"
#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"
#include "scene/ClassRegistry.h"
#include "ui/UIBase.h"

namespace Framework::UI {

namespace {

class UIStageStandIn : public UIBase {
public:
    bool Initialize(const std::string& path, const Ref<Transform>& refParent) override {
        if (platform::ResourceStore::Main().Resolve(path, {".xml"})) return UIBase::Initialize(path, refParent);
        if (!refParent) return false;
        _objRoot = Object::Create("UIStage", refParent);
        InitUIControls(_objRoot);
        return true;
    }
    std::string UIID() const override { return "Framework.UI.UIStage"; }
};

}  // namespace

void RegisterStageScreenStub() {
    ClassRegistry::Main().Register<UIStageStandIn>("Framework.UI.UIStage", /*fallback=*/true);
}

}  // namespace Framework::UI
