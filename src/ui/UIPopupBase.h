#pragma once
// The base of every popup: a screen that registers its controls as soon as it
// is built and that draws above the screens and earlier popups by taking a
// canvas sorting order from a shared counter (10 to 100, then 10 again).
#include <string>
#include <vector>

#include "platform/core/Sequence.h"
#include "ui/UIBase.h"

namespace Framework::UI {

class UIPopupBase : public UIBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupBase";

    bool Initialize(const std::string& path, const Ref<Transform>& refParent) override;
    void Terminate() override;
    // Gives the "Canvas" control the next depth; never registers controls again.
    bool OnEnter() override;
    std::string UIID() const override { return kFullTypeName; }

    // Closes this popup one frame later, wherever it stands in the stack by
    // then: a popup that opened above it meanwhile stays.
    void CloseThisPopup();

    // For a popup that opens without the player asking (the fire went out, a
    // result arrived): for its first 0.3 s of real time a clear cover over it
    // takes every touch, so a tap meant for what was under it presses
    // nothing; a touch that began before it appeared never presses it either.
    // Escape and Enter wait as long.
    static constexpr double kUnaskedHoldSeconds = 0.3;
    void HoldTouchesBriefly();
    bool HoldsTouches() const { return static_cast<bool>(_touchHold); }

    int PopupID() const { return _popupIDOfThis; }
    void SetPopupID(int v) { _popupIDOfThis = v; }

    // The next depth to hand out.
    static int NextPopupID() { return _popupID; }
    static void SetNextPopupID(int v) { _popupID = v; }

private:
    platform::Sequence LiftTouchHold(double until);

    Ref<Object> _touchHold;
    static inline int _popupID = 10;
    int _popupIDOfThis = 0;
};

}  // namespace Framework::UI
