/*
 * Builds a screen from its template and gives derived screens access to its parts by name.
 * Initialize clears the old state, LoadUI clones the template under the parent, and InitUIControls
 * fills _dicControlList, which FindControl and the button and visibility helpers read; before that
 * walk they find nothing. OnEnter and OnLeave then call the derived screen's register and
 * unregister hooks, and Terminate drops both the clone and the registry. Messages go to the parent
 * screen, and sounds play only if the matching game option is on.
 */
#include "ui/UIBase.h"

#include <exception>

#include "app/ResourceMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scene/SceneMgr.h"
#include "sound/SoundMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;

bool UIBase::Initialize(const std::string& path, const Ref<Transform>& refParent) {
    if (path.empty() || !refParent) return false;
    _btnClickTime = 0;
    // The control walk adds to the registry, so entries of an earlier load must go first or their
    // names would still resolve.
    _dicControlList.clear();
    _stackObject = {};
    _stackTempObject = {};
    _lastDepth = 0;
    return LoadUI(path, refParent);
}

bool UIBase::LoadUI(const std::string& strPath, const Ref<Transform>& refParent) {
    if (strPath.empty() || !refParent) {
        Log::Error("LoadUI strPath == null || refParent == null Exception : " + strPath);
        return false;
    }
    try {
        Log::Info("LoadUI : " + strPath);
        _objRoot = ResourceMgr::Instance().InstantiateUI(strPath);
        if (!_objRoot) {
            Log::Error("LoadUI - (" + strPath + ") load fail!!");
            return false;
        }
        _objRoot->transform().SetParent(refParent, false);
        _objRoot->transform().localPosition = {0, 0, 0};
        InitUIControls(_objRoot);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("LoadUI Exception : ") + e.what());
        return false;
    }
}

void UIBase::UnLoadUI() {
    if (_objRoot) Object::Destroy(_objRoot);
    // Clearing the reference makes a second unload do nothing.
    _objRoot.Reset();
}

void UIBase::Terminate() {
    // Sequences stop first, while the controls they may use still exist.
    StopAllSequences();
    _stackObject = {};
    _stackTempObject = {};
    UnLoadUI();
    _dicControlList.clear();
}

bool UIBase::OnEnter() {
    Log::Info("UIBase -> OnEnter In");
    // The camera is set only if the template has a node named "Canvas" carrying that component;
    // the result of entering depends on RegisterControls alone.
    if (Ref<platform::Canvas> canvas = FindControl<platform::Canvas>("Canvas"))
        canvas->SetWorldCamera(platform::Camera::main());
    return RegisterControls();
}

void UIBase::OnLeave() { UnRegisterControls(); }

void UIBase::OnUpdate() {
    if (platform::Input::GetKeyDown(platform::Key::Back)) DeviceBackButtonTouch();
}

void UIBase::DeviceBackButtonTouch() {
    Framework::Scene::SceneMgr::Instance();
    Log::Info("BACK!!");
}

void UIBase::ApplicationOnPause(bool) {}
void UIBase::ApplicationOnFocus(bool) {}

bool UIBase::InitUIControls(const Ref<Object>& obj) {
    try {
        _stackObject = {};
        if (!obj) return true;
        _stackObject.push(obj);
        while (!_stackObject.empty()) {
            Ref<Object> node = _stackObject.top();
            _stackObject.pop();
            if (!node) continue;
            // Reached for the start node and for nodes with children, so a start node without
            // children is registered too. The stack takes the last sibling first: of two sibling
            // containers with the same name, the earlier one is visited later and so keeps the
            // entry.
            _dicControlList[node->name()] = node;
            for (const auto& child : node->children()) {
                if (child->children().empty()) {
                    // A childless node never displaces a registered one, but a container visited
                    // later can still replace it through the assignment above.
                    _dicControlList.try_emplace(child->name(), child->self());
                } else {
                    _stackObject.push(child->self());
                }
            }
        }
        _stackObject = {};
        return true;
    } catch (const std::exception& e) {
        Log::Info(std::string("UIBase InitUIControls : ") + e.what());
        return false;
    }
}

Ref<Object> UIBase::FindControl(const std::string& strName) const {
    auto it = _dicControlList.find(strName);
    return it == _dicControlList.end() ? Ref<Object>() : it->second;
}

// Walks the live tree, so it also finds nodes added after loading or removed from the registry. It
// keeps its own stack, apart from the control walk's.
Ref<Object> UIBase::GetUIObject(const Ref<Object>& obj, const std::string& szObjName) {
    _stackTempObject = {};
    if (!obj) return {};
    _stackTempObject.push(obj);
    while (!_stackTempObject.empty()) {
        Ref<Object> node = _stackTempObject.top();
        _stackTempObject.pop();
        if (!node) continue;
        if (node->name() == szObjName) {
            _stackTempObject = {};
            return node;
        }
        for (const auto& child : node->children()) {
            // Childless children are compared as soon as their parent is expanded, containers only
            // when popped. With a container "X" followed by a childless sibling "X", the childless
            // one is returned.
            if (child->children().empty()) {
                if (child->name() == szObjName) {
                    _stackTempObject = {};
                    return child->self();
                }
            } else {
                _stackTempObject.push(child->self());
            }
        }
    }
    return {};
}

void UIBase::ButtonAddListner(const std::string& strName, std::function<void()> call) {
    Ref<platform::Button> button = FindControl<platform::Button>(strName);
    if (!button) return;
    // The wrapper lets an empty function be registered; a click then does nothing. Listeners add
    // up, so registering the same control twice runs both on one click.
    button->onClick.AddListener([call = std::move(call)] {
        if (call) call();
    });
}

void UIBase::ActiveControl(const std::string& controlName, bool active) {
    Ref<Object> obj = FindControl(controlName);
    // Skips the call when the object's own flag already matches, whereas UIObjectOnOff sets it
    // regardless and reports whether the control was found.
    if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

platform::Button* UIBase::FirstShown(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        Ref<Object> control = FindControl(name);
        // Tests the whole parent chain, so a button inside a hidden panel is passed over even if
        // its own flag is on.
        if (!control || !control->activeInHierarchy()) continue;
        Ref<platform::Button> button = control->GetComponent<platform::Button>();
        // The raw pointer owns nothing; use it at once, as the callers here do, and don't store
        // it.
        if (button && button->IsInteractable()) return button.Get();
    }
    return nullptr;
}

bool UIBase::PressFirstShown(const std::vector<std::string>& names) {
    platform::Button* button = FirstShown(names);
    if (!button) return false;
    button->Click();
    return true;
}

bool UIBase::UIObjectOnOff(const std::string& controlName, bool onOff) {
    Ref<Object> obj = FindControl(controlName);
    if (!obj) return false;
    obj->SetActive(onOff);
    return true;
}

// Only the name is forgotten; the node stays in the screen, and GetUIObject can still find it.
void UIBase::RemoveControl(const std::string& controlName) { _dicControlList.erase(controlName); }

void UIBase::SendToMessage(int nMessage, const std::string& szCallUID, int nValue) {
    // Without a parent screen the message is dropped silently.
    if (_parentUI) _parentUI->ReceiveMessage(nMessage, szCallUID, nValue);
}

void UIBase::ReceiveMessage(int, const std::string&, int) {}

void UIBase::PlayClickSound(int nSoundType) {
    if (!GameMgr::Exists() || !GameMgr::Instance().GetOption(DEFINE::OPTION_SOUND_EFF)) return;
    SoundMgr::Instance().PlayClickSound(nSoundType);
}

void UIBase::SoundPlay(const std::string& szAudioPath, bool bOneShot, bool bBGM) {
    if (!GameMgr::Exists()) return;
    // Music and effects have separate options; when the relevant one is off, this returns before
    // the clip is even requested.
    if (!GameMgr::Instance().GetOption(bBGM ? DEFINE::OPTION_SOUND_BGM : DEFINE::OPTION_SOUND_EFF)) return;
    AudioClipPtr clip = ResourceMgr::Instance().GetAudioClip(szAudioPath);
    SoundMgr::Instance().SoundPlay(clip, bOneShot, bBGM);
}

void UIBase::ApplicationQuit() { platform::Application::Quit(); }

}  // namespace Framework::UI
