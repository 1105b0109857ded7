#pragma once
// Shown when the fire has gone out: how long it burned, and a fire stone
// for happy points to light it again (the advertisement offer comes with the
// ad manager).
#include "popups/PopupPlaceholder.h"

namespace Framework::UI {

class UIPopupGameEnd : public UIPopupPlaceholder {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupGameEnd";
    std::string UIID() const override { return kFullTypeName; }
    bool OnEnter() override;

    bool RegisterControls() override;
    void InitData();
    // The burn summary; empty shows only the relight offer.
    void SetMessage(const std::string& szMessage);

protected:
    std::vector<ButtonSpec> Buttons() const override;
    void OnButton(const std::string& name) override;

private:
    int _fireStoneItemPrice = 0;
};

}  // namespace Framework::UI
