#pragma once
// Small view helpers of the stage: each does nothing when its control is
// missing, so a template without a control only loses that part of the view.
#include <string>

#include "game/Define.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Framework::UI::StageView {

inline void Show(const DEFINE::ObjectRef& obj, bool on) {
    if (obj) obj->SetActive(on);
}
inline void Show(const DEFINE::ImageRef& img, bool on) {
    if (img) img->object().SetActive(on);
}
inline void Show(const DEFINE::LabelRef& label, bool on) {
    if (label) label->object().SetActive(on);
}
inline bool Shown(const DEFINE::ObjectRef& obj) { return obj && obj->activeSelf(); }
inline void SetLabel(const DEFINE::LabelRef& label, const std::string& text) {
    if (label) label->SetText(text);
}
inline void SetAlpha(const DEFINE::ImageRef& img, float alpha) {
    if (img) img->color.a = alpha;
}

}  // namespace Framework::UI::StageView
