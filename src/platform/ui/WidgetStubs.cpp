/*
 * Gives the text, button, dropdown, scroll, layout and event system classes bodies that keep a
 * little state and otherwise return fixed values, so code built on them links and runs. What a
 * caller sets as label text, preferred language, dropdown value or options is stored. Nothing is
 * measured, drawn or dispatched: sizes come back as zero, lookups as empty references, and the
 * drawing and update hooks do nothing.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIReaders.h"

namespace platform {
void RegisterUIComponents() {}
// The library is built on the first call and shared by every later one; the language set through
// it therefore holds for all callers.
FontLibrary& FontLibrary::Main() { static FontLibrary f; return f; }
FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;
void FontLibrary::SetPreferredLanguage(const std::string& lang) { language_ = lang; }
FontFace FontLibrary::FaceFor(char32_t, Script, bool) { return {}; }
// Always null, whatever face is asked for, so a caller must test the font before using it.
TTF_Font* FontLibrary::Open(const FontFace&, int, int) { return nullptr; }
void FontLibrary::Clear() {}
int TextLayout::height() const { return 0; }
int TextLayout::width() const { return 0; }
// Defined ahead of the constructor and destructor below, so that the type is complete where they
// are generated.
struct Label::LineTextures {};
Label::Label() = default;
Label::~Label() = default;
void Label::SetText(std::string t) { text_ = std::move(t); }
// Hands back the stored layout without looking at the text, width or size, so SetText has no
// effect on it.
const TextLayout& Label::Layout(float, Vec2) { return layout_; }
Vec2 Label::PreferredSize(float) { return {}; }
void Label::Draw(DrawContext&) {}
void Label::OnDestroy() {}
bool Button::IsInteractable() const { return interactable; }
Color Button::CurrentTint() const { return normalColor; }
void Button::OnCreate() {}
void Button::Start() {}
void Button::Update() {}
bool Button::OnPointerDown(PointerEvent&) { return true; }
void Button::OnPointerUp(PointerEvent&) {}
void Button::OnPointerClick(PointerEvent&) {}
void Dropdown::SetValue(int v) { value_ = v; }
// Same effect as SetValue, since neither raises a change event. The index is not compared with the
// options, so it may be set before they are added.
void Dropdown::SetValueWithoutNotify(int v) { value_ = v; }
// Leaves the chosen value as it was; a caller that refills the list sets the value itself.
void Dropdown::ClearOptions() { options.clear(); }
void Dropdown::AddOptions(const std::vector<std::string>& more) { options.insert(options.end(), more.begin(), more.end()); }
void Dropdown::RefreshShownValue() {}
void Dropdown::Show() {}
void Dropdown::Hide() {}
std::vector<Ref<Object>> Dropdown::Items() const { return {}; }
void Dropdown::OnCreate() {}
void Dropdown::OnDestroy() {}
bool Dropdown::OnPointerDown(PointerEvent&) { return true; }
void Dropdown::OnPointerClick(PointerEvent&) {}
// A constant: the setter below drops its argument, so reading after a write still gives 1.
float ScrollView::verticalNormalizedPosition() const { return 1; }
void ScrollView::SetVerticalNormalizedPosition(float) {}
float ScrollView::scrollOffset() const { return 0; }
float ScrollView::maxScroll() const { return 0; }
void ScrollView::ScrollBy(float) {}
void ScrollView::Clamp() {}
void ScrollView::OnCreate() {}
bool ScrollView::OnBeginDrag(PointerEvent&) { return true; }
void ScrollView::OnDrag(PointerEvent&) {}
void ScrollView::OnEndDrag(PointerEvent&) {}
bool ScrollView::OnScroll(PointerEvent&) { return true; }
void VerticalLayout::Apply() {}
float VerticalLayout::PreferredHeight() const { return 0; }
int GridLayout::Columns() const { return 1; }
void GridLayout::Apply() {}
float GridLayout::PreferredHeight() const { return 0; }
// Empty reference, to be tested before use.
Ref<EventSystem> EventSystem::Current() { return {}; }
std::vector<Ref<Graphic>> EventSystem::RaycastAll(Vec2) { return {}; }
bool EventSystem::IsPointerOverUI(int) { return false; }
void EventSystem::Process() {}
bool IsPointerOverUI(int) { return false; }
}  // namespace platform
