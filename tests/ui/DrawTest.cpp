// What the canvases draw: the order (sorting order, then hierarchy), and an
// offscreen frame of a small template that must show its art and text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "UITestSupport.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"

namespace {

using namespace platform;

std::vector<std::string>* gDrawn = nullptr;

// Notes its node's name when drawn.
class Probe : public Graphic {
public:
    void Draw(DrawContext&) override {
        if (gDrawn) gDrawn->push_back(object().name());
    }
};

class DrawOrderTest : public ui_test::UIWorld {
protected:
    void SetUp() override { gDrawn = &drawn; }
    void TearDown() override { gDrawn = nullptr; }
    Ref<Object> Node(const std::string& name, const Ref<Transform>& parent, int canvasOrder = -1000,
                     bool override_ = false) {
        Ref<Object> o = Object::Create(name, parent);
        o->transform().isRect = true;
        if (canvasOrder != -1000) {
            Ref<Canvas> c = o->AddComponent<Canvas>();
            c->sortingOrder = canvasOrder;
            c->overrideSorting = override_;
        }
        o->AddComponent<Probe>();
        return o;
    }
    std::vector<std::string> Drawn() {
        drawn.clear();
        for (DrawItem& item : CanvasRenderer::Main().Collect()) item.graphic->Draw(item.ctx);
        return drawn;
    }
    std::vector<std::string> drawn;
};

TEST_F(DrawOrderTest, AnEnormousMaskStillClipsToAScreenSizedRect) {
    Ref<Object> screen = Node("Screen", {}, 0);
    Ref<Object> window = Node("Window", screen->transformRef());
    window->transform().sizeDelta = {1e30f, 1e30f};  // from a damaged template
    window->AddComponent<Mask>();
    Node("Inside", window->transformRef());
    bool found = false;
    for (const DrawItem& item : CanvasRenderer::Main().Collect()) {
        if (item.graphic->object().name() != "Inside") continue;
        found = true;
        ASSERT_TRUE(item.clipped);
        EXPECT_LE(item.clip.x, 0);
        EXPECT_LE(item.clip.y, 0);
        EXPECT_GE(static_cast<long long>(item.clip.x) + item.clip.w, Screen::width());
        EXPECT_GE(static_cast<long long>(item.clip.y) + item.clip.h, Screen::height());
    }
    EXPECT_TRUE(found);
}

TEST_F(DrawOrderTest, SortingOrderThenHierarchy) {
    Ref<Object> popup = Node("Popup", {}, 5);
    Node("PopupChild", popup->transformRef());
    Ref<Object> screen = Node("Screen", {}, 0);
    Ref<Object> a = Node("A", screen->transformRef());
    Node("A1", a->transformRef());
    Node("B", screen->transformRef());
    // A nested canvas without its own sorting draws in place; with it, in
    // its own turn.
    Node("Inline", a->transformRef(), 99, false);
    Ref<Object> over = Node("Over", screen->transformRef(), 10, true);
    Node("OverChild", over->transformRef());
    Node("Later", {}, 0);
    std::vector<std::string> want = {"Screen", "A", "A1", "Inline", "B", "Later",
                                     "Popup", "PopupChild", "Over", "OverChild"};
    EXPECT_EQ(Drawn(), want);

    // Inactive subtrees and disabled graphics are skipped; reordering
    // siblings reorders the drawing.
    a->SetActive(false);
    popup->GetComponent<Probe>()->SetEnabled(false);
    screen->transform().GetChild(1)->object().SetAsLastSibling();  // B after Over
    want = {"Screen", "B", "Later", "PopupChild", "Over", "OverChild"};
    EXPECT_EQ(Drawn(), want);

    // A group above a canvas with its own sorting still fades it.
    screen->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const std::set<std::string> faded = {"Screen", "B", "Over", "OverChild"};
    for (const DrawItem& item : CanvasRenderer::Main().Collect()) {
        const std::string& name = item.graphic->object().name();
        EXPECT_FLOAT_EQ(item.ctx.alpha, faded.count(name) ? 0.5f : 1.0f) << name;
    }
}

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VOSKET_TEST_FIXTURES) + "/ui/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Pixel {
    int r, g, b;
};

class OffscreenFrameTest : public ui_test::UIWorld {
protected:
    OffscreenFrameTest() : UIWorld(540, 960) {}
    Pixel At(SDL_Surface* s, int x, int yUp) {
        int y = s->h - 1 - yUp;
        Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return {r, g, b};
    }
};

TEST_F(OffscreenFrameTest, TemplateRendersArtAndText) {
    LogCapture log;
    Ref<Object> root = Build(ReadFixture("frame.xml"));
    ASSERT_TRUE(root);
    // The missing art, the unknown component and the misspelt attribute are
    // logged; the rest built.
    EXPECT_TRUE(log.ContainsPart("Image texture not found : Textures/UI/no_such_art"));
    EXPECT_TRUE(log.ContainsPart("unknown component Wobble"));
    EXPECT_TRUE(log.ContainsPart("Image on Broken has no attribute colour"));
    ASSERT_TRUE(root->transform().Find("Confirm"));

    SDL_Renderer* target = ui_test::OffscreenTarget();
    ASSERT_NE(target, nullptr);
    Renderer::Main().DrawFrame(target);
    ui_test::SurfacePtr frame = ui_test::ReadTarget(target);
    SDL_Surface* s = frame.get();
    ASSERT_EQ(s->w, 540);
    if (const char* dir = std::getenv("VOSKET_UI_DUMP")) Renderer::SaveTarget(target, std::string(dir) + "/frame.png");

    // Half scale: canvas (x, y) from the centre is pixel (270 + x/2, 480 + y/2).
    Pixel back = At(s, 20, 20);
    EXPECT_EQ(back.r, 0x1a);
    EXPECT_EQ(back.b, 0x36);
    // The filled bar: its left half is orange, its right half the panel.
    Pixel barLeft = At(s, 270 - 100, 480 + 75);
    Pixel barRight = At(s, 270 + 100, 480 + 75);
    EXPECT_GT(barLeft.r, 200);
    EXPECT_LT(barRight.r, 120);
    // The panel is its dark slate, not the backdrop and not black.
    Pixel panel = At(s, 270 - 150, 480 + 230);
    EXPECT_GT(panel.b, panel.r);
    EXPECT_GT(panel.b, 0x30);
    // The button's ember orange.
    Pixel button = At(s, 270, 480 - 250);
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.r, button.b + 100);
    // The title: cream ink across its line.
    int cream = 0;
    for (int x = 270 - 180; x < 270 + 180; ++x)
        for (int y = 480 + 150 + 175 - 20 - 80; y < 480 + 150 + 175 - 20; ++y) {
            Pixel p = At(s, x, y);
            cream += p.r > 200 && p.g > 190 && p.b > 160;
        }
    EXPECT_GT(cream, 300);
    // A nine-slice whose borders meet in the middle stretches the texel row
    // between them: the pill stays dark across its middle.
    Pixel gauge = At(s, 270, 480 - 350);
    EXPECT_LT(gauge.r + gauge.g + gauge.b, 3 * 0x50);
    // A vertical fill from the bottom: the lower half shows the art, the
    // upper half the backdrop.
    Pixel fillLow = At(s, 270 - 200, 480 - 250 - 25);
    Pixel fillHigh = At(s, 270 - 200, 480 - 250 + 25);
    EXPECT_NE(fillLow.r, back.r);
    EXPECT_EQ(fillHigh.r, back.r);
    // Art that could not be found draws nothing rather than a blank box.
    Pixel broken = At(s, 270, 480 - 430);
    EXPECT_EQ(broken.r, back.r);
}

struct ScreenSize {
    int w, h;
};

class ShowcaseTest : public ui_test::UIWorld, public ::testing::WithParamInterface<ScreenSize> {
protected:
    ShowcaseTest() : UIWorld(GetParam().w, GetParam().h) {}
    void Save(SDL_Renderer* target, const std::string& name) {
        if (const char* dir = std::getenv("VOSKET_UI_DUMP"))
            Renderer::SaveTarget(target, std::string(dir) + "/" + name + "_" + std::to_string(GetParam().w) + ".png");
    }
};

// A screen built from the game's own art: panel, banner, buttons with icons,
// a scroll list and a dropdown. Every texture loads, the frame is far from
// blank, and the open dropdown list draws over the rest.
TEST_P(ShowcaseTest, ScreenOfRealArtRenders) {
    LogCapture log;
    Ref<Object> root = Build(ReadFixture("showcase.xml"));
    ASSERT_TRUE(root);
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;

    SDL_Renderer* target = ui_test::OffscreenTarget();
    ASSERT_NE(target, nullptr);
    Renderer::Main().DrawFrame(target);
    Save(target, "showcase");
    ui_test::SurfacePtr frame = ui_test::ReadTarget(target);
    SDL_Surface* s = frame.get();
    float k = GetParam().w / 1080.0f;
    auto atPixel = [&](int x, int yUp) {
        int y = s->h - 1 - yUp;
        Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return Pixel{r, g, b};
    };
    // Many distinct colours: art and anti-aliased text, not flat boxes.
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 3)
        for (int x = 0; x < s->w; x += 3)
            colours.insert(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4));
    EXPECT_GT(colours.size(), 500u);
    Ref<Dropdown> d = root->transform().Find("Panel/dropdown_language")->object().GetComponent<Dropdown>();
    EXPECT_EQ(root->transform().Find("Panel/dropdown_language/Label")->object().GetComponent<Label>()->text(),
              "English");
    d->Show();
    ASSERT_EQ(d->Items().size(), 10u);
    Renderer::Main().DrawFrame(target);
    Save(target, "showcase_open");
    frame = ui_test::ReadTarget(target);
    s = frame.get();
    // The second entry's text, over what was the list of rows.
    Vec2 corners[4];
    RectLayout::GetWorldCorners(*d->Items()[1].Get(), corners);
    auto inked = [&] {
        int n = 0;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[0].x + (corners[2].x - corners[0].x) / 3); ++x) {
                Pixel p = atPixel(x, y);
                n += p.r > 200 && p.g > 190 && p.b > 160;
            }
        return n;
    };
    int open = inked();
    d->Hide();
    World::Current().RunDestroys();
    Renderer::Main().DrawFrame(target);
    frame = ui_test::ReadTarget(target);
    s = frame.get();
    EXPECT_GT(open, 100 * k * k);
    EXPECT_NE(open, inked());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseTest, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{540, 960}),
                         [](const auto& info) { return std::to_string(info.param.w); });

}  // namespace

namespace {

using namespace platform;

class LabelCacheTest : public ui_test::UIWorld {};

// A label that does not change costs no shaping and no rendering per frame;
// a new text, size or screen scale does, a new colour does not.
TEST_F(LabelCacheTest, StaticLabelsAreShapedOnce) {
    Ref<Object> root = Build(R"(<Node name="Canvas"><RectTransform/><Canvas/>
        <Node name="Text"><RectTransform size="600 200"/><Label text="불을 지켜요" fontSize="48"/></Node></Node>)");
    ASSERT_TRUE(root);
    Ref<Label> label = root->transform().Find("Text")->object().GetComponent<Label>();
    SDL_Renderer* target = ui_test::OffscreenTarget();
    auto frame = [&] { Renderer::Main().DrawFrame(target); };
    struct Step {
        const char* what;
        std::function<void()> change;
        int layouts, textures;
    };
    const Step steps[] = {
        {"first frame", [] {}, 1, 1},
        {"same again", [] {}, 1, 1},
        {"colour", [&] { label->color = {1, 0.5f, 0.2f, 1}; }, 1, 1},
        {"text", [&] { label->SetText("확인"); }, 2, 2},
        {"size", [&] { label->SetFontSize(30); }, 3, 3},
        {"outline", [&] { label->style.outline = 2; }, 3, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        frame();
        frame();
        EXPECT_EQ(label->layoutBuilds(), s.layouts);
        EXPECT_EQ(label->textureBuilds(), s.textures);
    }
}

}  // namespace

namespace {

using namespace platform;

class LabelAlignTest : public ui_test::UIWorld {
protected:
    LabelAlignTest() : UIWorld(540, 960) {}
};

// Where the ink of a label lands in its rect, for every alignment.
TEST_F(LabelAlignTest, InkSitsWhereTheAlignmentSays) {
    Ref<Object> root = Build(R"(<Node name="Canvas"><RectTransform/><Canvas/>
        <Node name="Back"><RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/><Image color="#000000"/></Node>
        <Node name="Text"><RectTransform size="800 400"/><Label text="Fire" fontSize="60" color="#ffffff"/></Node></Node>)");
    ASSERT_TRUE(root);
    Ref<Label> label = root->transform().Find("Text")->object().GetComponent<Label>();
    SDL_Renderer* target = ui_test::OffscreenTarget();
    // The rect in target pixels: 400 x 200 around the centre (270, 480).
    const int left = 70, right = 470, top = 380, bottom = 580;
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        label->SetAlignment(static_cast<TextAnchor>(a));
        Renderer::Main().DrawFrame(target);
        ui_test::SurfacePtr s = ui_test::ReadTarget(target);
        int x0 = 10000, x1 = -1, y0 = 10000, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
                if ((v & 0xFF) < 128) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, 0);
        EXPECT_GE(x0, left);
        EXPECT_LE(x1, right);
        EXPECT_GE(y0, top);
        EXPECT_LE(y1, bottom);
        int col = a % 3, row = a / 3;
        float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
        // How far the ink may sit from where its alignment puts it, per
        // column and row: left, centre, right; top, middle, bottom. Glyph
        // boxes leave room above caps and below the baseline.
        const float offX[3] = {static_cast<float>(x0 - left), cx - (left + right) / 2.0f, static_cast<float>(right - x1)};
        const float offY[3] = {static_cast<float>(y0 - top), cy - (top + bottom) / 2.0f, static_cast<float>(bottom - y1)};
        EXPECT_LT(std::abs(offX[col]), col == 1 ? 4 : 8) << "column " << col;
        EXPECT_LT(std::abs(offY[row]), row == 1 ? 8 : 16) << "row " << row;
    }
}

}  // namespace
