#include "popups/UIPopupItemMsg.h"

#include "scene/ClassRegistry.h"

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupItemMsg, UIPopupItemMsg::kFullTypeName);

void UIPopupItemMsg::OnButton(const std::string& name) {
    PlayClickSound(SOUND_EFF_BTN);
    if (name == "btn_ok") Answer(UI_MESSAGE_MSGBOX_REMOVE_ITEM, static_cast<int>(_itemSlotIDX));
    else Close();
}

}  // namespace Framework::UI
