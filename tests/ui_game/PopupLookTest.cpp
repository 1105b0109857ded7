// The house popup style on screen: a dark panel, an ember-orange main button,
// a slate secondary one, cream text, and a pressed look.
#include <gtest/gtest.h>

#include "app/ResourceMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/UIMgr.h"

using platform::Ref;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Renderer* target, int x, int yUp) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    SDL_Rect one{x, h - 1 - yUp, 1, 1};
    Uint32 px = 0;
    SDL_RenderReadPixels(target, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return {int((px >> 16) & 255), int((px >> 8) & 255), int(px & 255)};
}

}  // namespace

TEST(PopupLook, MessageBoxDrawsTheHouseStyle) {
    testing_support::AppHarness app;
    app.Start();
    Ref<platform::Object> popup = Framework::ResourceMgr::Instance().InstantiateUI("Prefabs/UI/Popup/UIPopupMsgBox");
    ASSERT_TRUE(popup);
    auto* backend = static_cast<platform::HeadlessBackend*>(platform::Engine::Get().backend());
    auto draw = [&] {
        app.Frames(1);
        platform::Renderer::Main().DrawFrame(backend->Renderer());
    };
    draw();
    SDL_Renderer* target = backend->Renderer();
    // Positions on the 1080x1920 reference, y up from the bottom, beside the
    // captions.
    const Rgb ok = PixelAt(target, 870, 760), cancel = PixelAt(target, 210, 760), panel = PixelAt(target, 540, 1100);
    EXPECT_GT(ok.r, 180);
    EXPECT_GT(ok.r, ok.g + 60);
    EXPECT_GT(ok.g, ok.b + 30);
    EXPECT_GE(cancel.b, cancel.r);
    EXPECT_LT(cancel.r, 140);
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 90);
    EXPECT_GT(panel.b, panel.r);
    // The title sits on the banner in cream.
    Ref<platform::Object> title = popup->FindInSubtree("txt_title")->self();
    EXPECT_EQ(title->GetComponent<platform::Label>()->text(), "Notice");

    // Held, the main button shows its pressed face and squeezes.
    Ref<platform::Button> button = popup->FindInSubtree("btn_ok")->GetComponent<platform::Button>();
    platform::PointerEvent e;
    button->OnPointerDown(e);
    for (int i = 0; i < 10; ++i) draw();
    EXPECT_LT(button->transform().localScale.x, 0.96f);
    const Rgb pressed = PixelAt(target, 870, 760);
    EXPECT_NE(pressed.r + pressed.g + pressed.b, ok.r + ok.g + ok.b);
}
