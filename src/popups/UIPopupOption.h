#pragma once
// The settings: music and sound effects on or off, the language for the next
// start, and the developer panel. Every change is saved when it is made; a
// short cool-down after each tap swallows double taps.
#include <vector>
#include <array>
#include <string>
#include <vector>

#include "game/Define.h"
#include "ui/UIPopupBase.h"

namespace platform {
class Dropdown;
}

namespace Framework::UI {

class UIPopupOption : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupOption";
    static constexpr float kClickCoolDown = 0.2f;
    std::string UIID() const override { return kFullTypeName; }
    // Escape closes the developer panel first, then the popup.
    std::vector<std::string> CloseButtons() const override { return {"btn_close", "btn_Back"}; }

    bool OnEnter() override;
    bool RegisterControls() override;
    void UnRegisterControls() override;
    void Update() override;

    // Shows the current options and the language.
    void InitData();
    // Saves the language for the next start; the running game keeps its own.
    void DropdownLanguageValueChange(int nValue);
    void OnSoundBGMClick();
    void OnSoundEffClick();
    void OnDeveloperClick();
    void OnStep2CloseClick();
    void OnYouTubeClick();
    void OnInstagramClick();
    void OnCloseClick();

    float ClickTime() const { return _clickTime; }
    // The dropdown entries, in eLanguage order: each language named in its
    // own tongue (string table rows 170-179), so every player finds theirs.
    static std::vector<std::string> LanguageLabels();

private:
    // False while the cool-down runs; otherwise starts it.
    bool TakeClick();
    // The on-mark and off-mark of option i.
    void ShowOption(int i, bool on);

    Ref<Object> _objStep1;
    Ref<Object> _objStep2;
    std::array<Ref<Object>, DEFINE::OPTION_NUM> _objOn;
    std::array<Ref<Object>, DEFINE::OPTION_NUM> _objOff;
    Ref<platform::Dropdown> _dropDownLanguage;
    float _clickTime = 0;
};

}  // namespace Framework::UI
