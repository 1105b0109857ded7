#pragma once
// The two logical scenes of the game, intro and stage, inside the one start
// scene of the engine. A scene hands its load, entry, leave and unload to the
// UI manager, which builds and tears down the scene's screen.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace Framework::Scene {

enum SceneID : int32_t { NONE = 0, CI = 1, STAGE = 2, SCENE_MAX = 3 };

enum SceneMsgID : int32_t { SCENEMSG_NONE = 0, CISCENE_MSG = 1, STAGESCENE_MSG = 2, SCENEMSG_MAX = 3 };

// A scene message parameter: a shared text, compared by reference.
using SceneParam = std::shared_ptr<const std::string>;

// The enumerator's name: "NONE", "CI", "STAGE", "SCENE_MAX"; the number for
// anything else.
std::string SceneIDName(SceneID id);

class IScene {
public:
    virtual ~IScene() = default;
    virtual bool Initialize() = 0;
    virtual void Terminate() = 0;
    virtual bool OnLoad() = 0;
    virtual void OnUnLoad() = 0;
    virtual bool OnEnter() = 0;
    virtual void OnLeave() = 0;
    virtual bool OnEvent(uint32_t uID, const SceneParam& param1, const SceneParam& param2) = 0;
};

class Scene : public platform::Component, public IScene {
public:
    virtual SceneID GetSceneID() const = 0;
    bool Initialize() override { return true; }
    void Terminate() override {}
    bool OnEvent(uint32_t uID, const SceneParam& param1, const SceneParam& param2) override;
    bool OnLoad() override;
    void OnUnLoad() override;
    bool OnEnter() override;
    void OnLeave() override;

    static std::string SceneIDString(SceneID id) { return SceneIDName(id); }

    // The full class name it was created under ("Framework.Scene.CIScene").
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

class CIScene : public Scene {
public:
    static constexpr const char* kFullTypeName = "Framework.Scene.CIScene";
    SceneID GetSceneID() const override { return CI; }
    bool OnEvent(uint32_t uID, const SceneParam& param1, const SceneParam& param2) override;
};

class StageScene : public Scene {
public:
    static constexpr const char* kFullTypeName = "Framework.Scene.StageScene";
    SceneID GetSceneID() const override { return STAGE; }
    bool OnEvent(uint32_t uID, const SceneParam& param1, const SceneParam& param2) override;
};

}  // namespace Framework::Scene
