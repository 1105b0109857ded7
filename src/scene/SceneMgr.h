#pragma once
// Owns the two scenes, keeps the current, next and previous one, and performs
// transitions: the old scene leaves and unloads, the new one loads and enters.
#include <string>
#include <vector>

#include "app/MonoSingleton.h"
#include "scene/Scene.h"

namespace Framework::Scene {

class SceneMgr : public MonoSingleton<SceneMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.Scene.SceneMgr";

    bool Initialize(const Ref<Transform>& refParent) override;
    void Terminate() override;

    bool InitializeScenes();
    // A component of the named class on the manager's holder, listed; none
    // (logged) for a name without a class.
    Ref<Scene> CreateScene(const std::string& classname);
    Ref<Scene> FindScene(SceneID eId) const;

    // The first request transitions at once; later ones at the next frame
    // unless forced.
    bool SetScene(SceneID eNext, bool bForce);
    bool TransitionScene(const Ref<Scene>& refScene);
    bool RestoreScene();

    bool SendSceneEvent(uint32_t uID, const SceneParam& param1 = {}, const SceneParam& param2 = {});
    bool SendDelaySceneEvent(float fDelay, uint32_t uID, const SceneParam& param1 = {}, const SceneParam& param2 = {});
    void InputGameRestart();
    void TerminateScenes();

    void Update() override;  // a pending scene change

    Ref<Transform> SceneRootParent() const { return _sceneRootParent; }
    SceneID CurrentSceneID() const { return _uCurrentSceneID; }
    Ref<Scene> CurrentScene() const { return _CurrentScene; }
    Ref<Scene> NextScene() const { return _NextScene; }
    Ref<Scene> PrevScene() const { return _PrevScene; }
    const std::vector<Ref<Scene>>& SceneList() const { return _SceneList; }

private:
    Ref<Scene> _CurrentScene;
    Ref<Scene> _NextScene;
    Ref<Scene> _PrevScene;
    std::vector<Ref<Scene>> _SceneList;
    SceneID _uCurrentSceneID = NONE;
    Ref<Transform> _sceneRootParent;
};

}  // namespace Framework::Scene
