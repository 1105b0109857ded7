#pragma once
// Dropdown: a caption showing the chosen option; a tap opens a list drawn
// over everything, a tap on an entry picks it and closes the list, a tap
// outside closes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Dropdown : public Component, public PointerHandler {
public:
    std::vector<std::string> options;
    // Per option, the language its text is in, for the forms of its Chinese
    // characters (a list of languages shows each name in its own); options
    // past the end, or an empty entry, follow the player's language.
    std::vector<std::string> optionLanguages;
    UIEvent<int> onValueChanged;
    bool interactable = true;
    Ref<Label> captionText;

    // The open list's look.
    std::shared_ptr<Sprite> listSprite;      // nine-sliced behind the list
    float listBorderScale = 1;
    Color listColor{0.12f, 0.10f, 0.22f, 1};
    Color itemTextColor{1.0f, 0.953f, 0.863f, 1};
    Color selectedColor{1.0f, 0.604f, 0.235f, 0.35f};
    float itemHeight = 90;
    float itemFontSize = 40;
    int maxVisibleItems = 6;

    int value() const { return value_; }
    // Sets the value (clamped to the options) and calls the listeners when
    // it changed.
    void SetValue(int v);
    // Sets the value without calling the listeners.
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    // Shows the chosen option's text in the caption.
    void RefreshShownValue();

    bool isOpen() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's entry objects, in option order (empty when closed).
    std::vector<Ref<Object>> Items() const;

    void OnDestroy() override;
    // The language of option i's text (empty: the player's).
    std::string OptionLanguage(int i) const;
    bool OnPointerDown(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;

private:
    void Pick(int index);
    int value_ = 0;
    Ref<Object> list_;
    Ref<Object> blocker_;
};

}  // namespace platform
