/*
 * Creates the scene screens once, as components on the manager's own object, and keeps them in a
 * map by scene id. OnLoadUI picks one from the map as the current screen and builds it from its
 * template; OnEnter, Update, OnLeave and UnLoadUI then act on that choice, so OnLoadUI has to come
 * first. Popups are created on the same object but live in a stack whose back is the top. Fades
 * and delayed closes run as sequences spread over frames, so they test their objects again after
 * waiting.
 */
#include "ui/UIMgr.h"

#include <algorithm>
#include <exception>
#include <stack>

#include "app/CommonData.h"
#include "app/ResourceMgr.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scene/ClassRegistry.h"
#include "scene/SceneMgr.h"
#include "ui/UICI.h"

namespace Framework::UI {

namespace Log = platform::Log;
using Framework::Scene::SceneIDName;

namespace {
constexpr const char* kUIClassPrefix = "Framework.UI.";
// Must equal the length of kUIClassPrefix, because OnLoadUI cuts this many characters off a UIID:
// "Framework.UI.UICI" becomes "UICI".
constexpr size_t kUIClassPrefixLength = 13;  // "Framework.UI."
}  // namespace

// Registers the stage screen; defined with it, so calling it also links the
// stage screen into the game.
void RegisterStageScreenStub();

// Both screen classes are registered before CreateUI runs, since CreateUI turns down a name the
// registry does not know. The fade object is a child of this manager's transform and is set up
// here once for later fades.
bool UIMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    ClassRegistry::Main().Register<UICI>(UICI::kFullTypeName);
    RegisterStageScreenStub();
    Log::Info("name : " + (refParent ? refParent->object().name() : std::string()));
    CreateUI(Framework::Scene::CI, "Framework.UI.UICI");
    CreateUI(Framework::Scene::STAGE, "Framework.UI.UIStage");
    FadeObjSetting();
    SetHideFlags(platform::HideNone);
    // The desktop's Escape is the back key only while no popup and no panel
    // of the screen is open; over a popup it is that popup's close or
    // cancel, over a panel the panel's close (Update).
    platform::InputState::Main().SetKeyAlias(platform::Key::Escape, platform::Key::Back, [] {
        // The condition is kept by the input state and can be asked when no manager exists, so it
        // checks Exists before touching the instance.
        if (!UIMgr::Exists()) return true;
        const UIMgr& ui = UIMgr::Instance();
        Ref<UIBase> screen = ui.CurrentUI();
        return ui.GetPopupCount() == 0 && !(screen && screen->HasCloseButtonShown());
    });
    return true;
}

// Adds the named class to this object and files it under the scene id. An unknown name, or a class
// that is not a UIBase, gives an empty reference and leaves the map unchanged. The screen is not
// built yet; OnLoadUI does that.
Ref<UIBase> UIMgr::CreateUI(SceneID id, const std::string& classname) {
    if (!ClassRegistry::Main().Has(classname)) {
        Log::Error(classname + " type is null");
        return {};
    }
    Log::Info("CreateUI gameObject = " + object().name());
    Ref<platform::Component> added = ClassRegistry::Main().Create(classname, object());
    Ref<UIBase> ui = added.As<UIBase>();
    if (!ui) {
        Log::Info("CreateUI ui == null     Value = " + SceneIDName(id) + "    className = " + classname);
        return {};
    }
    ui->SetSceneID(id);
    _dicUIs[id] = ui;
    return ui;
}

// Clones the fade template and walks its tree with an explicit stack instead of recursion. On the
// way it points the object named "Canvas" at the main camera and remembers the image that the fade
// sequences tint.
bool UIMgr::FadeObjSetting() {
    _FadeOBJ = ResourceMgr::Instance().InstantiateUI(kFadeTemplate);
    if (!_FadeOBJ) {
        Log::Error("UIMgr - Initialize - FadeObjSetting - FadeOBJ is null");
        return false;
    }
    _FadeOBJ->transform().SetParent(transformRef(), false);
    std::stack<Object*> work;
    work.push(_FadeOBJ.Get());
    while (!work.empty()) {
        Object* node = work.top();
        work.pop();
        if (node->name() == "Canvas")
            if (Ref<platform::Canvas> canvas = node->GetComponent<platform::Canvas>())
                canvas->SetWorldCamera(platform::Camera::main());
        for (const auto& child : node->children()) {
            // Objects with children are pushed for a later visit, and a childless one is taken as
            // the fade image if it is named "Image". An "Image" that has children is therefore
            // searched, not taken; with several matches the last one visited stays.
            if (!child->children().empty()) {
                work.push(child.get());
            } else if (child->name() == "Image") {
                _imgFade = child->GetComponent<platform::Image>();
            }
        }
    }
    // Hidden until a fade sequence activates it, so the cover does not lie over the screens in
    // between.
    _FadeOBJ->SetActive(false);
    return true;
}

void UIMgr::Terminate() {
    platform::InputState::Main().SetKeyAlias(platform::Key::Escape, platform::Key::Back, {});
    // Sequences stop before the screens and the fade object are destroyed, so a half-finished fade
    // cannot go on to switch the scene.
    StopAllSequences();
    DestroyUIs();
    ReleaseComponent();
    if (_FadeOBJ) Object::Destroy(_FadeOBJ);
    _FadeOBJ.Reset();
}

// Terminate is called here for the current screen alone; one that went through UnLoadUI has
// already had it. The map is cleared last because the loop still needs its references.
void UIMgr::DestroyUIs() {
    if (_currentUI) _currentUI->Terminate();
    for (auto& [id, ui] : _dicUIs)
        if (ui) Object::DestroyComponent(ui);
    _dicUIs.clear();
}

// Makes the screen of this scene current and builds it. The template path comes from the UIID:
// "Framework.UI.UIStage" gives "Prefabs/UI/UIStage". Returns false when no screen is filed under
// the id, when its Initialize fails or when a standard exception is thrown.
bool UIMgr::OnLoadUI(SceneID id) {
    _currentUI.Reset();
    _currentUI = FindUI(id);
    if (!_currentUI) {
        Log::Error("UIMgr OnLoadUI " + SceneIDName(id) + " not found");
        return false;
    }
    std::string& text = CommonData::Instance().m_sbText;
    try {
        text.clear();
        text += "Prefabs/UI/";
        std::string uiID = _currentUI->UIID();
        // The length test keeps substr from throwing on a UIID shorter than the prefix; such a
        // UIID leaves the bare folder as the path.
        text += uiID.size() > kUIClassPrefixLength ? uiID.substr(kUIClassPrefixLength) : std::string();
        // Copied out because the text buffer is shared: AddUIPopup clears and refills the same
        // one, which would change the path if a popup were opened while the screen initializes.
        const std::string path = text;
        Log::Info("UIMgr -> OnLoadUI(SceneID id) OnLoadUI >>> " + path);
        if (!_currentUI->Initialize(path, transformRef())) return false;
        Log::Info("UIMgr -> OnLoadUI(SceneID id) OnLoadUI Done!!");
        return true;
    } catch (const std::exception& e) {
        Log::Info("m_sbText.Append : " + text + " : " + e.what());
        return false;
    }
}

bool UIMgr::OnEnter() { return _currentUI ? _currentUI->OnEnter() : false; }

void UIMgr::OnLeave() {
    if (_currentUI) _currentUI->OnLeave();
}

// Closes the open popups from the top down while their screen still exists, then terminates the
// screen. The component stays in the map, so a later OnLoadUI can build it again.
void UIMgr::UnLoadUI() {
    if (!_currentUI) return;
    while (!_stackPopup.empty()) ClosePopup();
    _currentUI->Terminate();
    _currentUI.Reset();
}

// Works on the screen filed under the id, current or not, and leaves the popup stack and the
// current screen reference as they are.
void UIMgr::UnLoadAndLeaveUI(SceneID id) {
    Ref<UIBase> ui = FindUI(id);
    if (!ui) {
        Log::Error("UIMgr - UnLoadUI - id = " + SceneIDName(id));
        return;
    }
    ui->Terminate();
    ui->OnLeave();
}

Ref<UIBase> UIMgr::FindUI(SceneID id) const {
    auto it = _dicUIs.find(id);
    return it == _dicUIs.end() ? Ref<UIBase>() : it->second;
}

Ref<UIBase> UIMgr::FindUI(const std::string& uiID) const {
    for (const auto& [id, ui] : _dicUIs)
        if (ui && ui->UIID() == uiID) return ui;
    return {};
}

Ref<UIBase> UIMgr::GetCurrentSceneUI() const {
    if (!Framework::Scene::SceneMgr::Exists()) return {};
    return FindUI(Framework::Scene::SceneMgr::Instance().CurrentSceneID());
}

// Builds both names from the short one: "UIPopupMsgBox" gives the class
// "Framework.UI.UIPopupMsgBox" and the template "Prefabs/UI/Popup/UIPopupMsgBox". An empty or
// unregistered name, or a failed Initialize, returns an empty reference and stacks nothing.
Ref<UIPopupBase> UIMgr::AddUIPopup(const std::string& szPopupName) {
    if (szPopupName.empty()) return {};
    std::string& text = CommonData::Instance().m_sbText;
    text.clear();
    text += kUIClassPrefix;
    text += szPopupName;
    const std::string className = text;
    if (!ClassRegistry::Main().Has(className)) {
        Log::Error(szPopupName + " type is null");
        return {};
    }
    text.clear();
    text += "Prefabs/UI/Popup/";
    text += szPopupName;
    const std::string path = text;
    Ref<UIPopupBase> popup = ClassRegistry::Main().Create(className, object()).As<UIPopupBase>();
    if (!popup) return {};
    if (!popup->Initialize(path, transformRef())) return {};
    // OnEnter runs before the push, so a popup that looks at the stack or the popup count there
    // does not find itself yet.
    popup->OnEnter();
    _stackPopup.push_back(popup);
    return popup;
}

Ref<Object> UIMgr::CloneTemplate(const std::string& path) { return ResourceMgr::CloneTemplate(path); }

void UIMgr::ClosePopup() {
    if (_stackPopup.empty()) return;
    Ref<UIPopupBase> popup = _stackPopup.back();
    // Taken off the stack before Terminate, because UIPopupBase::Terminate reads the popup count
    // and starts the depths over when it is zero. Popped afterwards, the last popup would still
    // count itself.
    _stackPopup.pop_back();
    if (!popup) return;
    popup->Terminate();
    Object::DestroyComponent(popup);
}

void UIMgr::ClosePopup(const Ref<UIPopupBase>& popup) {
    if (!popup) return;
    auto it = std::find(_stackPopup.begin(), _stackPopup.end(), popup);
    if (it == _stackPopup.end()) return;
    _stackPopup.erase(it);
    popup->Terminate();
    Object::DestroyComponent(popup);
}

void UIMgr::CloseAllPopup() {
    while (!_stackPopup.empty()) ClosePopup();
}

platform::Sequence UIMgr::ClosePopupSequence() {
    co_await platform::NextFrame();
    // The manager may have gone during the frame of waiting, so it is looked up again here.
    if (UIMgr::Exists()) UIMgr::Instance().ClosePopup();
}

// The reference is taken by value so that the sequence holds its own copy while it is suspended.
platform::Sequence UIMgr::ClosePopupSequence(Ref<UIPopupBase> popup) {
    co_await platform::NextFrame();
    if (UIMgr::Exists()) UIMgr::Instance().ClosePopup(popup);
}

Ref<UIPopupBase> UIMgr::FindUIPopup(const std::string& uiID) const {
    for (auto it = _stackPopup.rbegin(); it != _stackPopup.rend(); ++it)
        if (*it && (*it)->UIID() == uiID) return *it;
    return {};
}

void UIMgr::FadeInOut(bool bFadeIn, float fDuration, float fDelay) {
    // The sequences take the delay first and the duration second, the reverse of this method:
    // FadeInOut(true, 2, 0.5) waits half a second, then fades for two.
    StartSequence(bFadeIn ? FadeInSequence(fDelay, fDuration) : FadeOutSequence(fDelay, fDuration));
}

// Raises the black cover from clear to opaque. With a fade time of 2 s, a frame of 0.1 s adds
// 0.05, so it takes about 20 frames. The cover stays active at the end; GoStageSceneSequence
// relies on that to hide the scene change.
platform::Sequence UIMgr::FadeOutSequence(float delay, float fadeTime) {
    co_await platform::WaitSeconds(delay);
    if (_FadeOBJ) _FadeOBJ->SetActive(true);
    float t = 0;
    do {
        t += platform::Time::deltaTime() / fadeTime;
        if (_imgFade) _imgFade->color = platform::Color{0, 0, 0, t};
        co_await platform::NextFrame();
    } while (t < 1);
}

platform::Sequence UIMgr::FadeInSequence(float delay, float fadeTime) {
    co_await platform::WaitSeconds(delay);
    if (_FadeOBJ) _FadeOBJ->SetActive(true);
    float t = 1;
    if (_imgFade) _imgFade->color = platform::Color{0, 0, 0, 1};
    co_await platform::NextFrame();
    // The test comes before the step, so a value of exactly zero gets one more pass. With a fade
    // time of 1 s and frames of 0.25 s, alpha goes 0.75, 0.5, 0.25, 0 and then -0.25, which ends
    // the loop.
    while (t >= 0) {
        t -= platform::Time::deltaTime() / fadeTime;
        if (_imgFade) _imgFade->color = platform::Color{0, 0, 0, t};
        co_await platform::NextFrame();
    }
}

void UIMgr::GoIntroStageScene() { StartSequence(GoStageSceneSequence()); }

void UIMgr::GotoStage() { StartSequence(GoStageSceneSequence()); }

// Awaits the whole fade, 0.1 s of delay plus 2 s of darkening, before it changes the scene, so the
// change happens behind a black cover. The cover is taken away once SetScene has returned.
platform::Sequence UIMgr::GoStageSceneSequence() {
    co_await FadeOutSequence(0.1f, 2.0f);
    Framework::Scene::SceneMgr::Instance().SetScene(Framework::Scene::STAGE, true);
    if (_FadeOBJ) _FadeOBJ->SetActive(false);
}

void UIMgr::Update() {
    // Keys go to the top popup first; the screen's own update follows in the same frame whether or
    // not a popup is open.
    PressPopupKeys();
    if (_currentUI) _currentUI->OnUpdate();
}

// Sends the keys to the top popup, or to the current screen when none is open. When Escape counts
// as the back key nothing is pressed here, and the screen can react to Back in its OnUpdate, as
// UICI does.
void UIMgr::PressPopupKeys() {
    Ref<UIBase> top = _stackPopup.empty() ? _currentUI : Ref<UIBase>(_stackPopup.back());
    if (!top) return;
    // A key meant for what was there before the popup opened by itself.
    if (!_stackPopup.empty() && _stackPopup.back()->HoldsTouches()) return;
    // An Escape that went down as the back key (nothing was open then) stays
    // the back key.
    if (platform::Input::GetKeyDown(platform::Key::Escape) && !platform::Input::GetKeyDown(platform::Key::Back))
        top->PressCloseButton();
    else if (platform::Input::GetKeyDown(platform::Key::Return))
        top->PressDefaultButton();
}

void UIMgr::OnPause(bool pause) {
    if (_currentUI) _currentUI->ApplicationOnPause(pause);
}

void UIMgr::OnFocus(bool focus) {
    if (_currentUI) _currentUI->ApplicationOnFocus(focus);
}

}  // namespace Framework::UI
