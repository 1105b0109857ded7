/*
 * Provides a popup body that works with or without a template. Initialize looks for the template
 * first and hands over to the base class if it is found; otherwise it builds the node tree in
 * code, lets the base index it and wires the buttons by name. The subclass supplies the button
 * list and the reaction to a click, and usually ends in Answer, which informs the caller and
 * closes the popup. One click flag is shared by all the buttons.
 */
#include "popups/PopupPlaceholder.h"

#include "platform/resources/ResourceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace {
using platform::Vec2;

// Creates a rectangle node under the parent. The position is set last, once the anchors and size
// it goes with are in place.
Ref<Object> RectNode(const std::string& name, const Ref<Transform>& parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 pos, Vec2 size) {
    Ref<Object> obj = Object::Create(name, parent);
    Transform& t = obj->transform();
    t.isRect = true;
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.sizeDelta = size;
    t.SetAnchoredPosition(pos);
    return obj;
}

Ref<platform::Label> AddLabel(const Ref<Object>& obj, const std::string& text, float size) {
    auto label = obj->AddComponent<platform::Label>();
    label->SetText(text);
    label->style.fontSize = size;
    label->style.alignment = platform::TextAnchor::MiddleCenter;
    label->color = {1.0f, 0.953f, 0.863f, 1};  // cream
    // The label lies over its button, so it must not take pointer hits meant for the button's
    // image.
    label->raycastTarget = false;
    return label;
}
}  // namespace

bool UIPopupPlaceholder::Initialize(const std::string& path, const Ref<Transform>& refParent) {
    if (platform::ResourceStore::Main().Resolve(path, {".xml"})) return UIPopupBase::Initialize(path, refParent);
    // Reached only when no template resolves. Without a path or a parent nothing is created and
    // the caller gets false.
    if (path.empty() || !refParent) return false;
    BuildBody(refParent);
    // The order matters: the nodes must exist before the controls are taken from the root, and
    // RegisterControls then finds them by name.
    InitUIControls(_objRoot);
    RegisterControls();
    return true;
}

void UIPopupPlaceholder::BuildBody(const Ref<Transform>& refParent) {
    // The root is named after the last part of the UIID: "Framework.UI.Sample" gives "Sample".
    // With no dot, rfind returns npos, adding 1 wraps to 0 and the whole id is used.
    _objRoot = Object::Create(UIID().substr(UIID().rfind('.') + 1), refParent);
    Ref<Object> canvasObj = RectNode("Canvas", _objRoot->transformRef(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    canvasObj->AddComponent<platform::Canvas>();
    Ref<Object> shade = RectNode("shade", canvasObj->transformRef(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade->AddComponent<platform::Image>()->color = {0.02f, 0.02f, 0.08f, 0.55f};
    Ref<Object> panel = RectNode("panel", canvasObj->transformRef(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 700});
    panel->AddComponent<platform::Image>()->color = {0.16f, 0.11f, 0.16f, 0.94f};
    Ref<Object> message = RectNode("txt_message", panel->transformRef(), {0, 0}, {1, 1}, {0, 90}, {-80, -240});
    AddLabel(message, "", 46);

    const std::vector<ButtonSpec> buttons = Buttons();
    // The panel's 860 units are shared equally; an empty list divides by 1 instead of 0, and the
    // loop then adds nothing.
    const float width = 860.0f / static_cast<float>(buttons.empty() ? 1 : buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Centre of slot i, measured from the panel's middle. Two buttons get 430 each, so x is
        // -215 and 215, and each is 390 wide, leaving a gap of 40.
        const float x = -430.0f + width * (static_cast<float>(i) + 0.5f);
        Ref<Object> btnObj = RectNode(buttons[i].name, panel->transformRef(), {0.5f, 0}, {0.5f, 0}, {x, 100},
                                      {width - 40, 120});
        auto img = btnObj->AddComponent<platform::Image>();
        img->color = {0.89f, 0.42f, 0.17f, 1};
        auto button = btnObj->AddComponent<platform::Button>();
        button->targetGraphic = img;
        // Drops the four characters of "btn_", so "btn_ok" gets the caption node "txt_ok". A name
        // shorter than four characters makes substr throw.
        Ref<Object> caption = RectNode("txt_" + buttons[i].name.substr(4), btnObj->transformRef(), {0, 0}, {1, 1},
                                       {0, 0}, {0, 0});
        AddLabel(caption, buttons[i].caption, 42);
    }
}

bool UIPopupPlaceholder::RegisterControls() {
    _txtMessage = FindControl<platform::Label>("txt_message");
    if (_txtMessage) _txtMessage->SetText("");
    for (const ButtonSpec& spec : Buttons()) {
        // Copied into the listener because the spec lives only as long as this loop. The names
        // must match those BuildBody used, so Buttons() has to give the same list on both calls.
        const std::string name = spec.name;
        ButtonAddListner(name, [this, name] {
            if (_clicked) return;
            // Set before OnButton runs, so a second click on this or another button is ignored
            // even while the first is being handled.
            _clicked = true;
            OnButton(name);
        });
    }
    return true;
}

void UIPopupPlaceholder::SetMessageText(const std::string& text) {
    if (_txtMessage) _txtMessage->SetText(LocalizationMgr::ApplyLineBreaks(text));
}

void UIPopupPlaceholder::SetButtonText(const std::string& szOk, const std::string& szCancel) {
    if (auto ok = FindControl<platform::Label>("txt_ok")) ok->SetText(szOk);
    if (auto cancel = FindControl<platform::Label>("txt_cancel")) cancel->SetText(szCancel);
}

void UIPopupPlaceholder::Answer(int code, int value) {
    // The message goes out before closing starts. Without a calling UI the id is an empty string.
    SendToMessage(code, CallUI() ? CallUI()->UIID() : std::string(), value);
    Close();
}

void UIPopupPlaceholder::Close() { StartSequence(UIMgr::Instance().ClosePopupSequence()); }

}  // namespace Framework::UI
