#pragma once
// The item store. This body only closes again; the store grid comes later.
#include "popups/PopupPlaceholder.h"

namespace Framework::UI {

class UIPopupStore : public UIPopupPlaceholder {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupStore";
    std::string UIID() const override { return kFullTypeName; }

    void InitShop(bool AllView, int nSlot);

protected:
    std::vector<ButtonSpec> Buttons() const override { return {{"btn_close", "Close"}}; }
    void OnButton(const std::string& name) override;
};

// The settings popup. This body only closes again.
class UIPopupOption : public UIPopupPlaceholder {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupOption";
    std::string UIID() const override { return kFullTypeName; }

protected:
    std::vector<ButtonSpec> Buttons() const override { return {{"btn_Back", "Back"}}; }
    void OnButton(const std::string& name) override;
};

}  // namespace Framework::UI
