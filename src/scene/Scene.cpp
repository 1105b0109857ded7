/*
 * Ties the two scenes to the UI manager and registers them by name, so that SceneMgr can create
 * them. Load, enter, leave and unload are shared in Scene and go to the one UIMgr; the scenes
 * differ in their id, which picks the screen to load, and in the messages they accept.
 */
#include "scene/Scene.h"

#include "platform/core/Log.h"
#include "scene/ClassRegistry.h"
#include "ui/UIMgr.h"

namespace Framework::Scene {

namespace Log = platform::Log;

VOSKET_REGISTER_CLASS(CIScene, CIScene::kFullTypeName);
VOSKET_REGISTER_CLASS(StageScene, StageScene::kFullTypeName);

std::string SceneIDName(SceneID id) {
    switch (id) {
        case NONE: return "NONE";
        case CI: return "CI";
        case STAGE: return "STAGE";
        case SCENE_MAX: return "SCENE_MAX";
    }
    // A value outside the enum prints as its number: 7 gives "7".
    return std::to_string(static_cast<int>(id));
}

bool Scene::OnEvent(uint32_t uID, const SceneParam&, const SceneParam&) { return uID == STAGESCENE_MSG; }

bool Scene::OnLoad() {
    if (UI::UIMgr::Instance().OnLoadUI(GetSceneID())) {
        Log::Info("Log Scene -> OnLoad() : done ");
        return true;
    }
    // The false result makes SceneMgr::TransitionScene unload this scene again and leave no scene
    // current.
    Log::Error(SceneIDName(GetSceneID()) + " Scene UI Load fail!!");
    return false;
}

void Scene::OnUnLoad() { UI::UIMgr::Instance().UnLoadUI(); }

bool Scene::OnEnter() { return UI::UIMgr::Instance().OnEnter(); }

void Scene::OnLeave() { UI::UIMgr::Instance().OnLeave(); }

// The intro accepts the stage's message as well as its own; the parameters play no part in the
// answer.
bool CIScene::OnEvent(uint32_t uID, const SceneParam&, const SceneParam&) {
    return uID == CISCENE_MSG || uID == STAGESCENE_MSG;
}

bool StageScene::OnEvent(uint32_t uID, const SceneParam&, const SceneParam&) { return uID == STAGESCENE_MSG; }

}  // namespace Framework::Scene
