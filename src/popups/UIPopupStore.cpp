#include "popups/UIPopupStore.h"

#include "scene/ClassRegistry.h"
#include "stage/UIStage.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupStore, UIPopupStore::kFullTypeName);
VOSKET_REGISTER_CLASS(UIPopupOption, UIPopupOption::kFullTypeName);

void UIPopupStore::InitShop(bool AllView, int nSlot) {
    (void)AllView;
    (void)nSlot;
}

void UIPopupStore::OnButton(const std::string& name) {
    (void)name;
    PlayClickSound(SOUND_EFF_BTN);
    if (auto stage = ParentUI().As<UIStage>()) stage->SetShopComponent(false);
    Close();
}

void UIPopupOption::OnButton(const std::string& name) {
    (void)name;
    PlayClickSound(SOUND_EFF_BTN);
    Close();
}

}  // namespace Framework::UI
