#pragma once
// Owns every screen: one screen component per scene, built from its template
// when the scene loads and torn down when it unloads; forwards the frame,
// pause and focus to the current screen; keeps the stack of open popups; and
// owns the full-screen black fade between the intro and the stage.
//
// Screens and popups are created by class name: "Framework.UI." + name,
// registered with VOSKET_REGISTER_CLASS (scene/ClassRegistry.h). A screen's
// template is "Prefabs/UI/" + its class name, a popup's
// "Prefabs/UI/Popup/" + its class name.
//
// Opening a popup:
//   auto box = UIMgr::Instance().AddUIPopup("UIPopupMsgBox").As<UIPopupMsgBox>();
//   if (box) { box->SetParentUI(UIMgr::Instance().CurrentUI()); box->SetCallUI(self<UIBase>()); ... }
// A popup closes itself (not whatever is on top) with CloseThisPopup().
#include <map>
#include <string>
#include <vector>

#include "app/MonoSingleton.h"
#include "platform/core/Sequence.h"
#include "scene/Scene.h"
#include "ui/UIPopupBase.h"

namespace platform {
class Image;
}

namespace Framework::UI {

class UIMgr : public MonoSingleton<UIMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIMgr";
    static constexpr const char* kFadeTemplate = "Prefabs/UI/FadeObj";

    bool Initialize(const Ref<Transform>& refParent) override;
    void Terminate() override;
    Ref<UIBase> CreateUI(SceneID id, const std::string& classname);
    bool FadeObjSetting();
    void DestroyUIs();

    // Scene screens.
    bool OnLoadUI(SceneID id);
    bool OnEnter();
    void OnLeave();
    void UnLoadUI();
    void UnLoadAndLeaveUI(SceneID id);
    Ref<UIBase> FindUI(SceneID id) const;
    Ref<UIBase> FindUI(const std::string& uiID) const;
    Ref<UIBase> GetCurrentSceneUI() const;
    Ref<UIBase> CurrentUI() const { return _currentUI; }
    // The current screen when it is a T (by its UIID and its type).
    template <class T>
    Ref<T> CurrentUI() const {
        if (!_currentUI || _currentUI->UIID() != T::kFullTypeName) return {};
        return _currentUI.template As<T>();
    }

    // Popups.
    Ref<UIPopupBase> AddUIPopup(const std::string& szPopupName);
    // A clone of the template at path, entered and stacked when it carries a
    // popup; no Initialize and no parent.
    template <class T>
    Ref<T> AddUIPopup(const std::string& path) {
        Ref<T> found = Instantiate<T>(path);
        if (!found) return {};
        if (Ref<UIPopupBase> popup = found->object().template GetComponent<UIPopupBase>()) {
            popup->OnEnter();
            _stackPopup.push_back(popup);
        }
        return found;
    }
    // The T on a fresh clone of the template at path; none (and no clone)
    // when the template is missing or its root carries no T.
    template <class T>
    static Ref<T> Instantiate(const std::string& path) {
        Ref<Object> clone = CloneTemplate(path);
        if (!clone) return {};
        Ref<T> found = clone->template GetComponent<T>();
        if (!found) Object::Destroy(clone);
        return found;
    }
    void ClosePopup();
    // Closes that popup wherever it stands in the stack (another may have
    // opened above it meanwhile); nothing when it is no longer open.
    void ClosePopup(const Ref<UIPopupBase>& popup);
    void CloseAllPopup();
    // Waits one frame, then closes the top-most popup.
    platform::Sequence ClosePopupSequence();
    // Waits one frame, then closes that popup, wherever it stands.
    platform::Sequence ClosePopupSequence(Ref<UIPopupBase> popup);
    int GetPopupCount() const { return static_cast<int>(_stackPopup.size()); }
    // From the most recent down: the first popup whose UIID is uiID.
    Ref<UIPopupBase> FindUIPopup(const std::string& uiID) const;
    // Bottom first.
    const std::vector<Ref<UIPopupBase>>& PopupStack() const { return _stackPopup; }

    // Fades and stage switching.
    void FadeInOut(bool bFadeIn, float fDuration, float fDelay);
    platform::Sequence FadeOutSequence(float delay, float fadeTime);
    platform::Sequence FadeInSequence(float delay, float fadeTime);
    void GoIntroStageScene();
    void GotoStage();
    bool NeedIntro() const { return _isNeedIntro; }
    void SetNeedIntro(bool v) { _isNeedIntro = v; }
    Ref<Object> FadeObject() const { return _FadeOBJ; }
    Ref<platform::Image> FadeImage() const { return _imgFade; }

    // Engine hooks, forwarded to the current screen.
    void Update() override;
    // Escape and Enter on the top popup (its close and default buttons).
    void PressPopupKeys();
    void OnPause(bool pause) override;
    void OnFocus(bool focus) override;

private:
    static Ref<Object> CloneTemplate(const std::string& path);
    platform::Sequence GoStageSceneSequence();

    bool _isNeedIntro = true;
    Ref<UIBase> _currentUI;
    std::map<SceneID, Ref<UIBase>> _dicUIs;
    std::vector<Ref<UIPopupBase>> _stackPopup;  // top = back
    Ref<platform::Image> _imgFade;
    Ref<Object> _FadeOBJ;
    std::vector<int> _saveDepth;
};

}  // namespace Framework::UI
