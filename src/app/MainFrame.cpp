/*
 * Brings up RenderMgr and then ResourceMgr under the application's transform, and releases them in
 * the reverse order. The valid flag is set only after both succeeded; a false result from
 * Initialize makes GameApp quit.
 */
#include "app/MainFrame.h"

#include "app/ResourceMgr.h"

namespace Framework {

namespace Log = platform::Log;

bool MainFrame::Initialize(const platform::Ref<platform::Transform>& refParent) {
    _refMainRoot = refParent;
    if (!refParent) {
        Log::Info("MainFrame Root is null");
        return false;
    }
    // GameApp::LoadLevel and TheAPP::GetGameApp find the application object by this name, so a
    // change here must be made there too.
    refParent->object().SetName("MainFrameValid");
    if (!RenderMgr::Instance().ValidateComponent(refParent)) {
        Log::Info("MainFrame Initialize() - RenderMgr init fail!");
        return false;
    }
    if (!ResourceMgr::Instance().ValidateComponent(refParent)) {
        Log::Info("MainFrame Initialize() - ResourceMgr init fail!");
        return false;
    }
    _bValidFramework = true;
    return true;
}

void MainFrame::Terminate() {
    // Releasing the singleton destroys this object: keep nothing of it after.
    if (ResourceMgr::Exists()) {
        ResourceMgr::Instance().StopAllSequences();
        ResourceMgr::Instance().ReleaseComponent();
    }
    if (RenderMgr::Exists()) RenderMgr::Instance().ReleaseComponent();
    _bValidFramework = false;
    ReleaseComponent();
}

}  // namespace Framework
