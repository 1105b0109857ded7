#pragma once
// Shown when the fire has gone out: how long it burned, and two ways to light
// it again, a fire stone for happy points or a rewarded advertisement. The
// stage, its parent, lights the fire on the answers.
#include <vector>
#include <string>

#include "game/Define.h"
#include "ui/UIPopupBase.h"

namespace Framework::UI {

class UIPopupGameEnd : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupGameEnd";
    std::string UIID() const override { return kFullTypeName; }
    std::vector<std::string> CloseButtons() const override { return {"btn_close"}; }

    bool OnEnter() override;
    bool RegisterControls() override;
    void UnRegisterControls() override;

    // Reads the fire stone's price and sets the button captions.
    void InitData();
    // The burn summary, a blank line and the price line; an empty summary
    // shows the price line alone.
    void SetMessage(const std::string& szMessage);

    void OnADClick();
    void OnShopClick();
    void OnCloseClick();

    int FireStoneItemPrice() const { return _fireStoneItemPrice; }
    bool Waiting() const { return _objLoading && _objLoading->activeSelf(); }

private:
    bool TakeClick();
    // No advertisement came: the indicator goes and the buttons answer again.
    void OnAdUnavailable();

    Ref<Object> _objLoading;
    DEFINE::LabelRef _txtMessage;
    DEFINE::LabelRef _txtAd;
    DEFINE::LabelRef _txtShop;
    bool _clicked = false;
    int _fireStoneItemPrice = 0;
};

}  // namespace Framework::UI
