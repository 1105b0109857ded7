// Pointer routing: the top-most graphic takes the press, a release over the
// pressed button clicks it, drags scroll instead of clicking, and the touch
// stays visible to the game.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

using namespace platform;

// Two overlapping buttons: Back (left, bigger) and Front (drawn later, over
// its right part). A screen of 1080 x 1920: canvas units are pixels, centre
// (540, 960).
const char* kButtons = R"(<Node name="Canvas"><RectTransform/><Canvas/>
  <Node name="Back"><RectTransform size="400 200" pos="-100 0"/><Image color="#203040"/><Button/></Node>
  <Node name="Front"><RectTransform size="200 200" pos="100 0"/><Image color="#405060"/><Button/>
    <Node name="Caption"><RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label text="Go"/></Node>
  </Node>
  <Node name="Group"><RectTransform size="200 200" pos="0 500"/><CanvasGroup blocksRaycasts="0"/>
    <Node name="Ghost"><RectTransform size="200 200"/><Image/><Button/></Node>
  </Node>
</Node>)";

class RoutingTest : public ui_test::UIWorld {
protected:
    void SetUp() override {
        root = Build(kButtons);
        ASSERT_TRUE(root);
        for (const char* name : {"Back", "Front", "Group/Ghost"}) {
            Ref<Button> b = root->transform().Find(name)->object().GetComponent<Button>();
            std::string n = name;
            b->onClick.AddListener([this, n] { clicks.push_back(n); });
        }
    }
    Ref<Object> root;
    std::vector<std::string> clicks;
};

TEST_F(RoutingTest, TapsClickOnlyTheTopButton) {
    struct Case {
        Vec2 at;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {{540 - 250, 960}, {"Back"}},         // only the back button there
        {{540 + 150, 960}, {"Front"}},        // overlap: the front one wins (its label passes through)
        {{540 + 300, 960}, {}},               // nothing
        {{540, 960 + 500}, {}},               // under a group that takes no raycasts
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.at);
        EXPECT_EQ(clicks, c.want) << c.at.x << "," << c.at.y;
    }
}

TEST_F(RoutingTest, PressAndReleaseMustMeetOnTheSameButton) {
    auto& in = InputState::Main();
    // Press outside, release inside: no click.
    in.TouchDown(0, {540 + 300, 960});
    Frame();
    in.TouchMove(0, {540 + 150, 960});
    Frame();
    in.TouchUp(0, {540 + 150, 960});
    Frame();
    EXPECT_TRUE(clicks.empty());
    // Press on one button, release on the other: no click either.
    in.TouchDown(0, {540 - 250, 960});
    Frame();
    in.TouchUp(0, {540 + 150, 960});
    Frame();
    EXPECT_TRUE(clicks.empty());
    // The touch itself was seen by the game all along (nothing consumed).
    in.TouchDown(3, {540 + 150, 960});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 1);
    EventSystem::Current()->Process();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverUI(3));
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUI(4));
    in.TouchUp(3, {540 + 150, 960});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

// Something else on a button that wants to hear its presses (a press
// animation) without taking them.
class PressEcho : public Component, public PointerHandler {
public:
    int downs = 0, ups = 0;
    bool OnPointerDown(PointerEvent&) override {
        ++downs;
        return false;
    }
    void OnPointerUp(PointerEvent&) override { ++ups; }
};

TEST_F(RoutingTest, EveryHandlerOnThePressedObjectHearsIt) {
    Ref<PressEcho> echo = root->transform().Find("Front")->object().AddComponent<PressEcho>();
    Tap({540 + 150, 960});
    EXPECT_EQ(echo->downs, 1);
    EXPECT_EQ(echo->ups, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    // On an object with no taker the press goes on up to the parent's.
    Ref<Object> caption = root->transform().Find("Front/Caption")->gameObject();
    Ref<PressEcho> lone = caption->AddComponent<PressEcho>();
    caption->GetComponent<Label>()->raycastTarget = true;
    Tap({540 + 150, 960});
    EXPECT_EQ(lone->downs, 1);
    EXPECT_EQ(lone->ups, 0);
    EXPECT_EQ(echo->ups, 2);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(RoutingTest, DisabledButtonsTakeThePressButDoNotClick) {
    Ref<Button> front = root->transform().Find("Front")->object().GetComponent<Button>();
    front->interactable = false;
    Tap({540 + 150, 960});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(front->CurrentTint(), front->disabledColor);
    // A hidden button is not hit at all: the one below it clicks.
    front->interactable = true;
    front->object().SetActive(false);
    Tap({540 + 50, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(RoutingTest, PressedLookWhileHeld) {
    Ref<Button> front = root->transform().Find("Front")->object().GetComponent<Button>();
    Ref<Image> face = front->object().GetComponent<Image>();
    const Color own = face->color;
    auto normal = Sprite::Create(nullptr), pressed = Sprite::Create(nullptr), later = Sprite::Create(nullptr);
    face->SetSprite(normal);
    front->transition = Transition::Both;
    front->pressedSprite = pressed;
    InputState::Main().TouchDown(0, {540 + 150, 960});
    Frame();
    EXPECT_TRUE(front->isPressed());
    EXPECT_EQ(face->stateTint, front->pressedColor);
    EXPECT_EQ(face->sprite(), pressed);
    InputState::Main().TouchUp(0, {540 + 150, 960});
    Frame();
    EXPECT_FALSE(front->isPressed());
    EXPECT_EQ(face->stateTint, front->normalColor);
    EXPECT_EQ(face->sprite(), normal);
    // A sprite the game sets while the button rests is the one it returns to.
    face->SetSprite(later);
    Tap({540 + 150, 960});
    EXPECT_EQ(face->sprite(), later);
    EXPECT_EQ(face->color, own);  // the tint never touches the graphic's own colour
}

// Only a real mouse hovers: the top button under it shows its highlighted
// tint until the mouse moves off it or leaves the window; a touch never does.
TEST_F(RoutingTest, HoverUnderTheMouseOnly) {
    Ref<Button> back = root->transform().Find("Back")->object().GetComponent<Button>();
    Ref<Button> front = root->transform().Find("Front")->object().GetComponent<Button>();
    Ref<Image> face = front->object().GetComponent<Image>();
    InputState::Main().TouchDown(0, {540 + 150, 960});
    Frame();
    InputState::Main().TouchUp(0, {540 + 150, 960});
    Frame();
    EXPECT_FALSE(front->isHovered()) << "a touch is no hover";

    struct Case {
        Vec2 at;
        bool back, front;
    };
    for (const Case c : {Case{{540 + 150, 960}, false, true}, Case{{540 - 250, 960}, true, false},
                         Case{{540 + 300, 960}, false, false}, Case{{540 + 150, 960}, false, true}}) {
        InputState::Main().MouseMove(c.at);
        Frame();
        EXPECT_EQ(back->isHovered(), c.back) << c.at.x;
        EXPECT_EQ(front->isHovered(), c.front) << c.at.x;
    }
    EXPECT_EQ(face->stateTint, front->highlightedColor);
    InputState::Main().MouseLeave();
    Frame();
    EXPECT_FALSE(front->isHovered());
    EXPECT_EQ(face->stateTint, front->normalColor);
}

// A list of rows in a clipped viewport.
const char* kScroll = R"(<Node name="Canvas"><RectTransform/><Canvas/>
  <Node name="List"><RectTransform size="600 500"/><Image color="#101020"/>
    <ScrollView viewport="." content="Content"/>
    <Node name="Content"><RectTransform anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" size="0 0"/>
      <VerticalLayout spacing="20" padding="10 10 10 10" fitContent="1"/>
    </Node>
  </Node>
</Node>)";

class ScrollTest : public ui_test::UIWorld {
protected:
    void SetUp() override {
        root = Build(kScroll);
        ASSERT_TRUE(root);
        scroll = root->transform().Find("List")->object().GetComponent<ScrollView>();
        content = root->transform().Find("List/Content");
        for (int i = 0; i < 10; ++i) {
            Ref<Object> row = Object::Create("Row" + std::to_string(i), content);
            row->transform().isRect = true;
            row->transform().sizeDelta = {0, 100};
            row->AddComponent<Image>();
            Ref<Button> b = row->AddComponent<Button>();
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        CanvasRenderer::Main().Collect();  // layouts run
    }
    Ref<Object> root;
    Ref<ScrollView> scroll;
    Ref<Transform> content;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, ContentGrowsWithRowsAndScrollingClamps) {
    // 10 rows of 100, 9 gaps of 20, padding 10 + 10.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 1000 + 180 + 20);
    EXPECT_FLOAT_EQ(scroll->maxScroll(), 1200 - 500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    struct Step {
        float by, wantOffset;
    };
    const Step steps[] = {{-50, 0}, {300, 300}, {10000, 700}, {-200, 500}};
    for (const Step& s : steps) {
        scroll->ScrollBy(s.by);
        EXPECT_FLOAT_EQ(scroll->scrollOffset(), s.wantOffset) << s.by;
    }
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 350);
    // Rows removed: the content shrinks and the position is clamped again.
    for (int i = 4; i < 10; ++i) Object::Destroy(content->GetChild(i)->gameObject());
    World::Current().RunDestroys();
    CanvasRenderer::Main().Collect();
    scroll->Clamp();
    EXPECT_FLOAT_EQ(scroll->maxScroll(), 0);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);
}

TEST_F(ScrollTest, DragScrollsWithoutClickingAndTheWheelScrolls) {
    auto& in = InputState::Main();
    // Start on row 0 (top of the list at y 960 + 250), drag up 200 px.
    Vec2 start{540, 960 + 250 - 60};
    in.TouchDown(0, start);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        in.TouchMove(0, {start.x, start.y + 50.0f * i});
        Frame();
    }
    in.TouchUp(0, {start.x, start.y + 200});
    Frame();
    EXPECT_TRUE(clicked.empty());
    // The first move only crossed the drag threshold.
    EXPECT_NEAR(scroll->scrollOffset(), 150, 1);
    in.MouseMove({540, 960});
    in.Wheel(-2);
    Frame();
    EXPECT_NEAR(scroll->scrollOffset(), 150 + 2 * scroll->scrollSensitivity, 1);
    // A tap on a row still clicks it; rows scrolled out of the viewport are
    // clipped away and cannot be hit.
    scroll->SetVerticalNormalizedPosition(1);
    Tap({540, 960 + 250 - 60});
    EXPECT_EQ(clicked, std::vector<int>{0});
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_TRUE(EventSystem::Current()->RaycastAll({540, 960 + 300}).empty());
}

const char* kDropdown = R"(<Node name="Canvas"><RectTransform/><Canvas/>
  <Node name="Other"><RectTransform size="300 100" pos="0 -600"/><Image/><Button/></Node>
  <Node name="Choice"><RectTransform size="600 100" pos="0 400"/><Image color="#302040"/>
    <Dropdown caption="Caption" options="English|한국어|日本語" value="1" itemHeight="100"/>
    <Node name="Caption"><RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label text=""/></Node>
  </Node>
</Node>)";

class DropdownTest : public ui_test::UIWorld {};

TEST_F(DropdownTest, OpensPicksAndClosesOnOutsideTaps) {
    Ref<Object> root = Build(kDropdown);
    ASSERT_TRUE(root);
    Ref<Dropdown> d = root->transform().Find("Choice")->object().GetComponent<Dropdown>();
    Ref<Label> caption = root->transform().Find("Choice/Caption")->object().GetComponent<Label>();
    int otherClicks = 0;
    root->transform().Find("Other")->object().GetComponent<Button>()->onClick.AddListener([&] { ++otherClicks; });
    std::vector<int> changes;
    d->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(caption->text(), "한국어");

    Vec2 dropdown{540, 960 + 400};
    Tap(dropdown);
    ASSERT_TRUE(d->isOpen());
    ASSERT_EQ(d->Items().size(), 3u);
    // The list opens under the dropdown: entry 2 is the third row below it.
    Vec2 third{540, 960 + 400 - 50 - 6 - 12 - 250};
    Tap(third);
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(caption->text(), "日本語");
    EXPECT_EQ(changes, std::vector<int>{2});

    // A tap outside closes the list without picking, and reaches nothing
    // under the list's blocker.
    Tap(dropdown);
    ASSERT_TRUE(d->isOpen());
    Tap({540, 960 - 600});
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(d->value(), 2);
    Tap({540, 960 - 600});
    EXPECT_EQ(otherClicks, 1);

    // Values are clamped; setting the same value calls nobody.
    d->SetValue(9);
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(changes.size(), 1u);
    d->ClearOptions();
    d->AddOptions({"A", "B"});
    EXPECT_EQ(caption->text(), "A");
}

}  // namespace
