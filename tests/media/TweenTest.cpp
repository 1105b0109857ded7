// Position and alpha tweens: end values, easing, completion, replays and the
// template readers.
#include <gtest/gtest.h>

#include "helpers/Frames.h"
#include "platform/media/Tween.h"
#include "platform/resources/Template.h"
#include "platform/ui/Graphic.h"

using platform::Object;
using platform::Ref;
using platform::TweenAlpha;
using platform::TweenPosition;
using platform::Vec3;

namespace {

// Drives position and alpha tweens and checks the values they leave on an object. Most tests run
// whole frames of the fixture's world, where 15 frames make about a quarter of a second; the
// easing test steps its tweens by hand instead. Dot is a graphic that draws nothing, so the alpha
// test can read colours without rendering. The template test parses tweens from markup and then
// plays one through the same calls.
class Dot : public platform::Graphic {
public:
    void Draw(platform::DrawContext&) override {}
};

class TweenTest : public ::testing::Test {
protected:
    testing_support::FreshWorld fresh_;
};

}  // namespace

TEST_F(TweenTest, PositionTweenReachesItsEndAndCompletesOnce) {
    Ref<Object> panel = Object::Create("Panel");
    panel->transform().localPosition = {0, -300, 5};
    int finished = 0;
    // No start is given, so the tween takes the panel's current place, {0, -300, 5}; the position
    // has to be set before this call.
    Ref<TweenPosition> tw = TweenPosition::Begin(panel, 0.5f, {100, 0, 5});
    tw->AddOnFinished([&] { ++finished; });
    fresh_.Frames(15);
    EXPECT_NEAR(panel->transform().localPosition.x, 50, 1);
    EXPECT_NEAR(panel->transform().localPosition.y, -150, 3);
    EXPECT_TRUE(tw->IsPlaying());
    // 35 frames in all, past the 30 that half a second takes, so the end value is compared
    // exactly.
    fresh_.Frames(20);
    EXPECT_EQ(panel->transform().localPosition, (Vec3{100, 0, 5}));
    EXPECT_FALSE(tw->IsPlaying());
    EXPECT_EQ(finished, 1);
    fresh_.Frames(10);
    EXPECT_EQ(finished, 1);
    // A finished tween played forward again starts over.
    tw->PlayForward();
    // No frame runs in between: PlayForward itself puts the start value back. The callback stays
    // registered, so the second run raises the count to 2.
    EXPECT_EQ(panel->transform().localPosition, (Vec3{0, -300, 5}));
    fresh_.Frames(31);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, EasingShapesTheMiddleAndDelayHoldsTheStart) {
    struct Case {
        platform::AnimEase ease;
        float atHalf;
    } cases[] = {{platform::AnimEase::Linear, 50}, {platform::AnimEase::In, 25}, {platform::AnimEase::Out, 75}};
    for (const auto& c : cases) {
        Ref<Object> o = Object::Create("O");
        Ref<TweenPosition> tw = o->AddComponent<TweenPosition>();
        tw->from = {0, 0, 0};
        tw->to = {100, 0, 0};
        tw->duration = 1;
        tw->delay = 0.5f;
        tw->ease = c.ease;
        tw->PlayForward();
        // 0.4 s is still inside the 0.5 s delay. The next step brings the total to 1.0 s, which is
        // 0.5 s into a one-second tween: linear gives 50, In 100 * 0.5 * 0.5 = 25, Out 100 - 25 =
        // 75.
        tw->Advance(0.4f);
        EXPECT_FLOAT_EQ(o->transform().localPosition.x, 0);
        tw->Advance(0.6f);
        EXPECT_NEAR(o->transform().localPosition.x, c.atHalf, 0.01f);
    }
}

TEST_F(TweenTest, AlphaTweenScalesEveryGraphicOfTheSubtree) {
    Ref<Object> panel = Object::Create("Panel");
    Ref<Dot> back = panel->AddComponent<Dot>();
    Ref<Dot> icon = Object::Create("Icon", panel->transformRef())->AddComponent<Dot>();
    // The icon's own alpha is a base the tween multiplies: at value 1 it shows 0.5, not 1. The
    // base outlives a fade to 0, since the last Begin brings the icon back to 0.5.
    icon->color.a = 0.5f;
    Ref<TweenAlpha> tw = panel->AddComponent<TweenAlpha>();
    tw->from = 0;
    tw->to = 1;
    tw->duration = 0.25f;
    fresh_.Frame();  // plays on awake
    EXPECT_TRUE(tw->IsPlaying());
    fresh_.Frames(20);
    EXPECT_FLOAT_EQ(back->color.a, 1);
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f);
    tw->PlayReverse();
    fresh_.Frames(20);
    EXPECT_FLOAT_EQ(back->color.a, 0);
    EXPECT_FLOAT_EQ(icon->color.a, 0);
    TweenAlpha::Begin(panel, 0.1f, 1);
    fresh_.Frames(10);
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f);
}

TEST_F(TweenTest, TemplateTweensWaitWhenAskedAndPlayForward) {
    auto t = platform::Template::Parse(R"(<Node name="obj_firewood">
        <Transform pos="0 -200"/>
        <TweenPosition from="0 -400" to="0 -200" duration="0.2" ease="out" playOnAwake="0"/>
        <TweenAlpha from="0" to="1" duration="0.2" playOnAwake="0" includeChildren="0"/>
        </Node>)",
                                       "test");
    ASSERT_TRUE(t);
    Ref<Object> obj = t->Instantiate();
    Ref<TweenPosition> pos = obj->GetComponent<TweenPosition>();
    Ref<TweenAlpha> alpha = obj->GetComponent<TweenAlpha>();
    ASSERT_TRUE(pos && alpha);
    EXPECT_EQ(pos->ease, platform::AnimEase::Out);
    EXPECT_FALSE(alpha->includeChildren);
    // With playOnAwake off the object keeps the Transform's -200; the tween's from of -400 shows
    // only once PlayForward is called.
    fresh_.Frames(3);
    EXPECT_FALSE(pos->IsPlaying());
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, -200);
    pos->PlayForward();
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, -400);
    // 0.2 s is 12 frames; one more makes sure the end is reached.
    fresh_.Frames(13);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, -200);
}
