/*
 * Switches the game between its logical scenes, which are components on this manager's own holder,
 * created by class name through ClassRegistry. SetScene looks up the target and either transitions
 * at once or parks it in _NextScene, which Update picks up on the next frame. Both ways, and
 * RestoreScene, end in TransitionScene, where the current, next and previous scenes change
 * together. Initialize has to run first, since FindScene only searches the list it fills.
 */
#include "scene/SceneMgr.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scene/ClassRegistry.h"

namespace Framework::Scene {

namespace Log = platform::Log;

namespace {
// Empty text for no scene, so the first transition can log its old scene too.
std::string SceneText(const Ref<Scene>& s) { return s ? s->Name() : std::string(); }
}  // namespace

bool SceneMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    _sceneRootParent = refParent;
    if (!InitializeScenes()) {
        Log::Error("SceneMgr - Initialize - InitializeScenes() - fail!");
        return false;
    }
    _CurrentScene.Reset();
    _NextScene.Reset();
    return true;
}

// A class missing from the registry is logged by CreateScene and does not fail this; only a scene
// whose own Initialize returns false does.
bool SceneMgr::InitializeScenes() {
    CreateScene(CIScene::kFullTypeName);
    CreateScene(StageScene::kFullTypeName);
    for (const Ref<Scene>& scene : _SceneList) {
        if (!scene) continue;
        if (!scene->Initialize()) {
            Log::Error("SceneMgr - InitializeScenes() - Scene : " + SceneIDName(scene->GetSceneID()));
            return false;
        }
    }
    return true;
}

Ref<Scene> SceneMgr::CreateScene(const std::string& classname) {
    if (!ClassRegistry::Main().Has(classname)) {
        Log::Error(classname + " type is null");
        return {};
    }
    Ref<Scene> scene = ClassRegistry::Main().Create(classname, object()).As<Scene>();
    // Also catches a registered class that is not a Scene, which the name check above cannot see.
    if (!scene) {
        Log::Error(classname + " type is null");
        return {};
    }
    scene->SetName(classname);
    _SceneList.push_back(scene);
    return scene;
}

Ref<Scene> SceneMgr::FindScene(SceneID eId) const {
    if (_SceneList.empty()) {
        Log::Info("SceneMgr - FindScene() - SceneList is empty!");
        return {};
    }
    for (const Ref<Scene>& scene : _SceneList)
        if (scene && scene->GetSceneID() == eId) return scene;
    return {};
}

// True means the request was accepted, not that the scene is shown: an unforced one is still
// waiting then.
bool SceneMgr::SetScene(SceneID eNext, bool bForce) {
    Ref<Scene> refScene = FindScene(eNext);
    if (!refScene) {
        Log::Error("SceneMgr - Couldn't found next Scene");
        return false;
    }
    // The ID stays NONE until a first scene has loaded, so after a failed first load the next
    // request again transitions at once.
    if (_uCurrentSceneID == NONE) {
        _NextScene = refScene;
        TransitionScene(refScene);
        return true;
    }
    if (eNext == _uCurrentSceneID) Log::Info("SceneMgr - SetScene() Scene : " + SceneText(refScene) + "already set");
    if (bForce) return TransitionScene(refScene);
    // One slot, not a queue: a second request before the next Update replaces the first.
    _NextScene = refScene;
    return true;
}

bool SceneMgr::TransitionScene(const Ref<Scene>& refSceneArg) {
    // A copy: the argument may be _NextScene, which this clears.
    const Ref<Scene> refScene = refSceneArg;
    if (!refScene) {
        Log::Error("SceneMgr - TransitionScene() - refScene is null");
        Log::Info("Log >> TransitionScene -> refScene == null");
        return false;
    }
    if (refScene == _CurrentScene && _CurrentScene) return true;

    // Kept aside because _CurrentScene is overwritten below, while the old scene still has to
    // become _PrevScene.
    Ref<Scene> old = _CurrentScene;
    Log::Warning("SceneMgr = " + SceneText(old));
    if (old) {
        Log::Warning("SceneMgr = OnLeave " + SceneText(old));
        old->OnLeave();
        Log::Warning("SceneMgr = OnUnLoad " + SceneText(old));
        old->OnUnLoad();
    }
    if (refScene->OnLoad()) {
        _PrevScene = old;
        _CurrentScene = refScene;
        _NextScene.Reset();
        // The current scene and its ID are set before OnEnter, so code that asks for them during
        // entry already gets the new scene.
        _uCurrentSceneID = refScene->GetSceneID();
        Log::Warning("SceneMgr _CurrentScene OnEnter = " + SceneIDName(_uCurrentSceneID));
        _CurrentScene->OnEnter();
    } else {
        Log::Warning("TransitionScene ERRRR " + SceneText(old));
        // Gives the scene a chance to undo a partial load. The old scene is already unloaded, so
        // none is current, but RestoreScene can still load it again.
        refScene->OnUnLoad();
        _PrevScene = old;
        _CurrentScene.Reset();
        _NextScene.Reset();
    }
    Log::Warning("SceneMgr TransitionScene OK = " + SceneIDName(_uCurrentSceneID));
    if (_uCurrentSceneID == STAGE) platform::Application::Announce(platform::AppMoment::StageShown);
    return true;
}

void SceneMgr::Update() {
    if (_NextScene) TransitionScene(_NextScene);
}

// Going back makes the scene just left the previous one, so repeated calls alternate: CI to STAGE,
// then CI, then STAGE. The argument is _PrevScene itself, which TransitionScene overwrites; its
// local copy keeps the target.
bool SceneMgr::RestoreScene() {
    if (!_PrevScene) return false;
    return TransitionScene(_PrevScene);
}

// Returns the scene's own answer, or true when no scene is there to take the event.
bool SceneMgr::SendSceneEvent(uint32_t uID, const SceneParam& param1, const SceneParam& param2) {
    if (_CurrentScene) return _CurrentScene->OnEvent(uID, param1, param2);
    return true;
}

bool SceneMgr::SendDelaySceneEvent(float, uint32_t uID, const SceneParam& param1, const SceneParam& param2) {
    // Delivered at once: nothing in the game needs the delay.
    if (_CurrentScene) _CurrentScene->OnEvent(uID, param1, param2);
    return true;
}

// The 0 is an engine scene index, not a SceneID.
void SceneMgr::InputGameRestart() { platform::Engine::Get().LoadScene(0); }

void SceneMgr::TerminateScenes() {
    _CurrentScene.Reset();
    _NextScene.Reset();
    _PrevScene.Reset();
    for (const Ref<Scene>& scene : _SceneList) {
        if (!scene) continue;
        scene->Terminate();
        platform::Object::DestroyComponent(scene);
    }
    _SceneList.clear();
}

void SceneMgr::Terminate() {
    _sceneRootParent.Reset();
    // Leave and unload have to come before TerminateScenes, which clears _CurrentScene and
    // destroys the components.
    if (_CurrentScene) {
        _CurrentScene->OnLeave();
        _CurrentScene->OnUnLoad();
    }
    TerminateScenes();
    ReleaseComponent();
}

}  // namespace Framework::Scene
