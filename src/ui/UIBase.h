#pragma once
// The base of every screen and popup. A screen is a component on the UI
// manager's holder; its visible part, the screen root, is a template clone
// placed under a parent. After loading, the clone's controls are registered by
// node name so derived screens find buttons, labels and images by name.
//
// Derived screens override RegisterControls (fetch controls, attach handlers),
// UnRegisterControls, OnUpdate and ReceiveMessage, and return their full class
// name from UIID ("Framework.UI.UIStage"); that name also picks the template
// ("Prefabs/UI/UIStage").
#include <functional>
#include <map>
#include <stack>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "scene/Scene.h"

namespace platform {
class Button;
}

namespace Framework::UI {

using platform::Ref;
using platform::Object;
using platform::Transform;
using Framework::Scene::SceneID;

class UIBase : public platform::Component {
public:
    static constexpr float ButtonDelayTime = 0.5f;

    // Clones the template at path under refParent and registers its controls.
    virtual bool Initialize(const std::string& path, const Ref<Transform>& refParent);
    // Stops the screen's sequences and destroys its visible part.
    virtual void Terminate();
    virtual bool OnEnter();
    virtual void OnLeave();
    virtual void OnUpdate();
    virtual void ApplicationOnPause(bool pause);
    virtual void ApplicationOnFocus(bool pause);
    virtual void PlayClickSound(int nSoundType);
    virtual void SoundPlay(const std::string& szAudioPath, bool bOneShot, bool bBGM);
    virtual bool RegisterControls() { return true; }
    virtual void UnRegisterControls() {}
    virtual void SendToMessage(int nMessage, const std::string& szCallUID, int nValue);
    virtual void ReceiveMessage(int nMessage, const std::string& szCallUID, int nValue);
    // Empty in the base; each concrete screen gives its full class name.
    virtual std::string UIID() const { return {}; }
    virtual int LASTDEPTH() { return _lastDepth; }
    virtual void SetLASTDEPTH(int value) { _lastDepth = value; }

    bool LoadUI(const std::string& strPath, const Ref<Transform>& refParent);
    void UnLoadUI();
    // The control walk: every node with children is stored under its name
    // (a later one replaces an earlier one); a childless node only when its
    // name is still free. A second walk adds to the registry.
    bool InitUIControls(const Ref<Object>& obj);

    Ref<Object> FindControl(const std::string& strName) const;
    template <class T>
    Ref<T> FindControl(const std::string& strName) const {
        Ref<Object> obj = FindControl(strName);
        return obj ? obj->GetComponent<T>() : Ref<T>();
    }
    // Searches obj's subtree by name, in the order of the control walk,
    // without touching the registry.
    Ref<Object> GetUIObject(const Ref<Object>& obj, const std::string& szObjName);
    // Adds one more click listener to the named control's button.
    void ButtonAddListner(const std::string& strName, std::function<void()> call);
    void ActiveControl(const std::string& controlName, bool active);
    bool UIObjectOnOff(const std::string& controlName, bool onOff);
    void RemoveControl(const std::string& controlName);
    const std::map<std::string, Ref<Object>>& Controls() const { return _dicControlList; }

    void DeviceBackButtonTouch();
    void ApplicationQuit();
    bool IsComponent(const Ref<Transform>&) const { return true; }

    // The desktop's Escape and Enter: the first of the named buttons that is
    // shown and can be pressed is pressed. False: none could. A popup names
    // its close and default buttons; a screen names the close buttons of its
    // own panels (a panel over the screen that is not a popup).
    bool PressCloseButton() { return PressFirstShown(CloseButtons()); }
    bool PressDefaultButton() { return PressFirstShown(DefaultButtons()); }
    bool HasCloseButtonShown() const { return FirstShown(CloseButtons()) != nullptr; }

    Ref<Object> UIROOT() const { return _objRoot; }
    Ref<UIBase> ParentUI() const { return _parentUI; }
    void SetParentUI(const Ref<UIBase>& ui) { _parentUI = ui; }
    Ref<UIBase> CallUI() const { return _callUI; }
    void SetCallUI(const Ref<UIBase>& ui) { _callUI = ui; }
    SceneID GetSceneID() const { return _sceneID; }
    void SetSceneID(SceneID id) { _sceneID = id; }

protected:
    // The buttons Escape and Enter stand for, in order of preference.
    virtual std::vector<std::string> CloseButtons() const { return {}; }
    virtual std::vector<std::string> DefaultButtons() const { return {}; }

    float _btnClickTime = 0;
    Ref<Object> _objRoot;
    int _lastDepth = 0;
    std::stack<Ref<Object>> _stackObject;
    std::stack<Ref<Object>> _stackTempObject;
    Ref<UIBase> _parentUI;
    Ref<UIBase> _callUI;
    std::map<std::string, Ref<Object>> _dicControlList;
    SceneID _sceneID = Framework::Scene::NONE;

private:
    platform::Button* FirstShown(const std::vector<std::string>& names) const;
    bool PressFirstShown(const std::vector<std::string>& names);
};

}  // namespace Framework::UI
