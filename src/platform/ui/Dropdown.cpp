/*
 * Builds the open list out of live scene objects each time it is shown and destroys them when it
 * closes, so AddOptions or ClearOptions during that time changes the caption but not the entries
 * on screen. Show hangs a full-screen blocker on the topmost canvas node and the list on the
 * dropdown itself, each with its own sorting order. Clicks on either come back through button
 * listeners that call Hide or Pick. Being open means nothing more than list_ being set.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScrollView.h"

namespace platform {

namespace {
// Above every screen and popup.
constexpr int kBlockerOrder = 30000;
// One above the blocker, so taps on the entries reach the list first; with equal orders the place
// in the hierarchy would decide.
constexpr int kListOrder = 30001;

// Keeps climbing after a match, so the outermost canvas wins, not the nearest. Null when no canvas
// lies at or above the node, and Show then opens nothing.
Object* TopCanvasNode(Object& from) {
    Object* top = nullptr;
    for (Object* o = &from; o; o = o->parent())
        if (o->GetComponent<Canvas>()) top = o;
    return top;
}

// Anchors on the parent's corners with a zero sizeDelta give the parent's size. Callers then set a
// negative sizeDelta to shrink it: -24 takes 24 units off that side's length.
void Stretch(Transform& t) {
    t.isRect = true;
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.sizeDelta = {0, 0};
    t.SetAnchoredPosition({0, 0});
}

// The order counts only together with overrideSorting; without the flag a nested canvas draws with
// its parent.
Ref<Canvas> OverCanvas(Object& o, int order) {
    Ref<Canvas> c = o.AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
    return c;
}
}  // namespace

// The blocker hangs on the top canvas node, not on the dropdown, so it would stay behind and go on
// catching taps.
void Dropdown::OnDestroy() { Hide(); }

void Dropdown::SetValueWithoutNotify(int v) {
    int n = static_cast<int>(options.size());
    // No options is a case of its own because std::clamp needs its lower bound not to exceed the
    // upper, and n - 1 would be -1. With 3 options, 7 becomes 2 and -1 becomes 0.
    value_ = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int before = value_;
    SetValueWithoutNotify(v);
    // Compares after clamping: with 3 options and value 2, SetValue(9) ends at 2 again and calls
    // nobody.
    if (value_ != before) onValueChanged.Invoke(value_);
}

std::string Dropdown::OptionLanguage(int i) const {
    return i >= 0 && i < static_cast<int>(optionLanguages.size()) ? optionLanguages[i] : std::string();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // The caption can change although value_ does not: in an empty dropdown value_ is 0, so the
    // first option added is shown at once.
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    captionText->SetText(has ? options[value_] : std::string());
    captionText->style.language = OptionLanguage(value_);
}

bool Dropdown::OnPointerDown(PointerEvent& e) {
    (void)e;
    // Taking the press is what earns the click: EventSystem sends OnPointerClick only to the
    // object that took the press.
    return true;
}

void Dropdown::OnPointerClick(PointerEvent& e) {
    (void)e;
    if (!interactable || !isActiveAndEnabled()) return;
    if (isOpen()) Hide();
    else Show();
}

std::vector<Ref<Object>> Dropdown::Items() const {
    std::vector<Ref<Object>> out;
    if (!list_) return out;
    // This path relies on the object names given in Show; renaming them there would make the
    // result empty.
    Ref<Transform> content = list_->transform().Find("Viewport/Content");
    if (!content) return out;
    for (int i = 0; i < content->childCount(); ++i) out.push_back(content->GetChild(i)->gameObject());
    return out;
}

void Dropdown::Show() {
    if (isOpen() || options.empty()) return;
    Object* top = TopCanvasNode(object());
    if (!top) return;

    // A clear full-screen catcher under the list: a tap outside closes it.
    Ref<Object> blocker = Object::Create("Blocker", top->transformRef());
    Stretch(blocker->transform());
    OverCanvas(*blocker, kBlockerOrder);
    Ref<Image> shade = blocker->AddComponent<Image>();
    // Clear but still hit: the event routing tests rects and flags, not colour.
    shade->color = Color::Clear();
    Ref<Button> closer = blocker->AddComponent<Button>();
    closer->transition = Transition::None;
    Ref<Dropdown> me = self<Dropdown>();
    closer->onClick.AddListener([me] {
        if (me) me->Hide();
    });
    blocker_ = blocker;

    int n = static_cast<int>(options.size());
    // The inner max keeps the upper bound at 1 or more even if maxVisibleItems is 0. Ten options
    // with the default 6 give 6 rows, so the height below is 6 * 90 + 24 = 564.
    int visible = std::clamp(n, 1, std::max(1, maxVisibleItems));
    const float pad = 12;
    float height = visible * itemHeight + 2 * pad;

    Ref<Object> list = Object::Create("Dropdown List", transformRef());
    Transform& lt = list->transform();
    lt.isRect = true;
    // Below the dropdown, or above it when the screen ends first.
    Vec2 corners[4];
    RectLayout::GetWorldCorners(object(), corners);
    RectLayout::Placement here = RectLayout::Place(object());
    float unit = here.valid ? here.toScreen.UnitScale() : 1;
    // The height is in canvas units and the corner in screen pixels, hence the factor. A height of
    // 564 at 0.5 pixels per unit needs 282 pixels; if the dropdown's lower edge is at 200, the
    // list opens upward.
    bool below = corners[0].y - height * unit >= 0;
    // Opening downward ties the list's top (pivot y 1) to the dropdown's bottom edge (anchors y
    // 0), 6 units lower; opening upward mirrors all three.
    lt.anchorMin = {0, below ? 0.0f : 1.0f};
    lt.anchorMax = {1, below ? 0.0f : 1.0f};
    lt.pivot = {0.5f, below ? 1.0f : 0.0f};
    lt.sizeDelta = {0, height};
    lt.SetAnchoredPosition({0, below ? -6.0f : 6.0f});
    OverCanvas(*list, kListOrder);
    // An opaque ground inside the frame, so translucent art does not show
    // the screen through the list.
    Ref<Object> ground = Object::Create("Ground", list->transformRef());
    Stretch(ground->transform());
    ground->transform().sizeDelta = {-2 * pad, -2 * pad};
    ground->AddComponent<Image>()->color = {listColor.r * 0.15f, listColor.g * 0.13f, listColor.b * 0.28f, 1};
    Ref<Object> frame = Object::Create("Frame", list->transformRef());
    Stretch(frame->transform());
    Ref<Image> back = frame->AddComponent<Image>();
    back->color = listColor;
    if (listSprite) {
        back->SetSprite(listSprite);
        back->type = ImageType::Sliced;
        back->borderScale = listBorderScale;
    }

    Ref<Object> viewport = Object::Create("Viewport", list->transformRef());
    Stretch(viewport->transform());
    viewport->transform().sizeDelta = {-2 * pad, -2 * pad};
    // The clip also limits hits, so rows scrolled out of the viewport cannot be tapped.
    viewport->AddComponent<Mask>();
    Ref<Object> content = Object::Create("Content", viewport->transformRef());
    Transform& ct = content->transform();
    ct.isRect = true;
    ct.anchorMin = {0, 1};
    ct.anchorMax = {1, 1};
    ct.pivot = {0.5f, 1};
    // Full height of all rows: 10 options make 900 units, of which the viewport shows 540 with 6
    // visible.
    ct.sizeDelta = {0, n * itemHeight};
    Ref<VerticalLayout> layout = content->AddComponent<VerticalLayout>();
    layout->fitContent = true;
    Ref<ScrollView> scroll = list->AddComponent<ScrollView>();
    scroll->viewport = viewport->transformRef();
    scroll->content = content->transformRef();

    for (int i = 0; i < n; ++i) {
        Ref<Object> item = Object::Create("Item " + std::to_string(i), content->transformRef());
        item->transform().isRect = true;
        item->transform().sizeDelta = {0, itemHeight};
        Ref<Image> bg = item->AddComponent<Image>();
        bg->color = i == value_ ? selectedColor : Color::Clear();
        Ref<Button> b = item->AddComponent<Button>();
        b->pressedColor = {1, 1, 1, 1};
        b->transition = Transition::None;
        // The index is captured by value, so each row keeps its own.
        b->onClick.AddListener([me, i] {
            if (me) me->Pick(i);
        });
        Ref<Object> text = Object::Create("Item Label", item->transformRef());
        Stretch(text->transform());
        text->transform().sizeDelta = {-48, 0};
        Ref<Label> label = text->AddComponent<Label>();
        label->SetText(options[i]);
        label->style.language = OptionLanguage(i);
        label->style.fontSize = itemFontSize;
        label->style.alignment = TextAnchor::MiddleLeft;
        label->style.wrap = false;
        label->style.bestFit = true;
        label->style.minSize = itemFontSize * 0.6f;
        label->color = itemTextColor;
        label->raycastTarget = false;
    }
    // The chosen entry in view.
    float wantTop = std::max(0.0f, (value_ - visible + 1) * itemHeight);
    // Scrolls just far enough to put the chosen entry on the last visible row: value 8 with 6 rows
    // gives (8 - 6 + 1) * 90 = 270, showing entries 3 to 8. Values up to 5 stay at 0.
    ct.SetAnchoredPosition({0, wantTop});
    list_ = list;
}

// May be called when nothing is open. Resetting the references makes isOpen false at once,
// whenever Destroy takes effect.
void Dropdown::Hide() {
    if (list_) Object::Destroy(list_);
    if (blocker_) Object::Destroy(blocker_);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::Pick(int index) {
    // Closes before the listeners run, so they see a closed dropdown and may open it again.
    Hide();
    SetValue(index);
}

}  // namespace platform
