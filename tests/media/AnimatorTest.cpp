// Keyframed clips, the animator's states and cross-fades, legacy animations
// and the template readers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "helpers/Frames.h"
#include "platform/core/Log.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/resources/Assets.h"
#include "platform/resources/ResourceStore.h"
#include "platform/resources/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "prefs/PrefTestSupport.h"

using platform::AnimClip;
using platform::Animation;
using platform::Animator;
using platform::Graphic;
using platform::Object;
using platform::Ref;

namespace {

constexpr double kStep = 1.0 / 60.0;

// The smallest concrete Graphic: it draws nothing and exists so that alpha tracks have a color to
// drive.
class Dot : public Graphic {
public:
    void Draw(platform::DrawContext&) override {}
};

// Builds a clip from XML text whose root element must be Clip; any other root hands Parse an empty
// node. The document is destroyed on return, so the clip may not keep pointers into it.
std::shared_ptr<AnimClip> ClipFrom(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return AnimClip::Parse(doc.child("Clip"), "test");
}

// Moves "Flame" from x 0 to x 100 over a second; a second clip raises it.
const char* kSlide = R"(<Clip length="1"><Track path="Flame" property="pos">
    <Key t="0" v="0 0"/><Key t="1" v="100 0"/></Track></Clip>)";
// Both position keys hold the same value, so the node stays at y 50 for the whole loop and the
// blend sums in the tests don't depend on the time within it. The single alpha key likewise holds
// 0.5 throughout.
const char* kRise = R"(<Clip length="2" loop="1"><Track path="Flame" property="pos">
    <Key t="0" v="0 50"/><Key t="2" v="0 50"/></Track>
    <Track path="Flame" property="alpha"><Key t="0" v="0.5"/></Track></Clip>)";

// A Skin node with one child, Flame. Animators are added to the root, and the track path "Flame"
// is looked up from there.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = Object::Create("Skin");
        flame_ = Object::Create("Flame", root_->transformRef());
        dot_ = flame_->AddComponent<Dot>();
    }
    platform::Vec3 FlamePos() const { return flame_->transform().localPosition; }

    // Declared before the refs, so the world exists when SetUp creates objects and is destroyed
    // after the refs are gone.
    testing_support::FreshWorld fresh_;
    Ref<Object> root_, flame_;
    Ref<Dot> dot_;
};

}  // namespace

TEST_F(AnimatorTest, KeysInterpolateWithTheirEasing) {
    // The curves are quadratic over a value running from 0 to 10. At 0.5, "in" gives 10 * 0.25 =
    // 2.5 and "out" gives 10 * (1 - 0.25) = 7.5; "inout" at 0.25 gives 10 * 2 * 0.0625 = 1.25.
    // Times before the first key or after the last one hold that key's value, and "step" jumps
    // only when the next key is reached.
    struct Case {
        const char* ease;
        float t;
        float expected;
    } cases[] = {
        {"linear", -1, 0},  {"linear", 0.25f, 2.5f}, {"linear", 1, 10}, {"linear", 3, 10},
        {"in", 0.5f, 2.5f}, {"out", 0.5f, 7.5f},     {"inout", 0.25f, 1.25f},
        {"inout", 0.75f, 8.75f}, {"step", 0.99f, 0}, {"step", 1, 10},
    };
    for (const auto& c : cases) {
        // The easing is written on the second key: a key's ease shapes the stretch that leads up
        // to it.
        auto clip = ClipFrom(std::string(R"(<Clip><Track property="rot"><Key t="0" v="0"/><Key t="1" v="10" ease=")") +
                             c.ease + R"("/></Track></Clip>)");
        ASSERT_TRUE(clip) << c.ease;
        EXPECT_NEAR(AnimClip::SampleTrack(clip->tracks[0], c.t).v[0], c.expected, 1e-4) << c.ease << " at " << c.t;
    }
    auto sprite = ClipFrom(R"(<Clip><Track property="sprite"><Key t="0" v="a"/><Key t="1" v="b"/></Track></Clip>)");
    // Text values can't be blended, so the earlier key holds until the next one's time.
    EXPECT_EQ(*AnimClip::SampleTrack(sprite->tracks[0], 0.9f).text, "a");
    EXPECT_EQ(*AnimClip::SampleTrack(sprite->tracks[0], 1.0f).text, "b");
    EXPECT_FLOAT_EQ(sprite->length, 1) << "length defaults to the last key";
}

TEST_F(AnimatorTest, PlayShowsTheStateAndAOneShotFinishes) {
    Ref<Animator> anim = root_->AddComponent<Animator>();
    anim->AddState("Slide", ClipFrom(kSlide));
    // The second argument is a start point as a fraction of the clip, so half of the slide puts
    // Flame at x 50 before any frame runs.
    anim->Play("Slide", 0.5f);
    EXPECT_NEAR(FlamePos().x, 50, 1e-3) << "the pose shows at once";
    EXPECT_EQ(anim->currentState(), "Slide");
    fresh_.Frames(15);  // 0.25 s
    EXPECT_NEAR(FlamePos().x, 75, 0.5);
    EXPECT_NEAR(anim->normalizedTime(), 0.75f, 0.01f);
    EXPECT_FALSE(anim->IsStateFinished());
    // 45 frames from the midpoint would reach 1.25 s, past the end of the 1 s clip; the time must
    // stop at 1 and the last pose must stay.
    fresh_.Frames(30);
    EXPECT_TRUE(anim->IsStateFinished());
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1);
    EXPECT_NEAR(FlamePos().x, 100, 1e-3);
}

TEST_F(AnimatorTest, CrossFadeBlendsThenShowsTheTargetWithRestValues) {
    Ref<Animator> anim = root_->AddComponent<Animator>();
    anim->AddState("Slide", ClipFrom(kSlide));
    anim->AddState("Rise", ClipFrom(kRise));
    // Set before the animator plays anything, so 0.9 is the rest value that a state without an
    // alpha track has to show.
    dot_->color.a = 0.9f;
    anim->Play("Rise");
    EXPECT_FLOAT_EQ(dot_->color.a, 0.5f);
    fresh_.Frames(30);
    anim->CrossFade("Slide", 0.5f);
    EXPECT_TRUE(anim->IsInTransition());
    // The target counts as the current state from the moment the fade starts, not from its end.
    EXPECT_EQ(anim->currentState(), "Slide");
    // 15 frames are 0.25 s of a 0.5 s fade, so both states weigh half: y is 50 / 2 = 25, x is 25 /
    // 2 = 12.5 and alpha is (0.5 + 0.9) / 2 = 0.7.
    fresh_.Frames(15);  // halfway: Rise (0, 50) toward Slide (~25, 0)
    EXPECT_NEAR(FlamePos().y, 25, 1);
    EXPECT_NEAR(FlamePos().x, 12.5f, 1);
    EXPECT_NEAR(dot_->color.a, 0.7f, 0.02f) << "Slide shows the alpha the node had before";
    // One frame more than the 15 still due, so rounding in the summed steps can't leave the fade
    // just short of its end.
    fresh_.Frames(16);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(FlamePos().y, 0, 1e-3);
    EXPECT_NEAR(dot_->color.a, 0.9f, 1e-4);
    // A cross-fade to the state already shown changes nothing.
    float x = FlamePos().x;
    anim->CrossFade("Slide", 0.3f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_FLOAT_EQ(FlamePos().x, x);
}

TEST_F(AnimatorTest, SpriteKeysSwapTheImageTexture) {
    Ref<platform::Image> img = Object::Create("Icon", root_->transformRef())->AddComponent<platform::Image>();
    Ref<Animator> anim = root_->AddComponent<Animator>();
    anim->AddState("Swap", ClipFrom(R"(<Clip length="1"><Track path="Icon" property="sprite">
        <Key t="0" v="Textures/FX/spark"/><Key t="0.5" v="Textures/FX/soft_dot"/></Track></Clip>)"));
    anim->Play("Swap");
    ASSERT_TRUE(img->sprite());
    auto first = img->sprite()->texture;
    // 40 frames are 0.67 s, past the second key at 0.5 s.
    fresh_.Frames(40);
    ASSERT_TRUE(img->sprite());
    EXPECT_NE(img->sprite()->texture, first);
    EXPECT_EQ(img->sprite()->texture, platform::Assets::Main().LoadTexture("Textures/FX/soft_dot"));
}

TEST_F(AnimatorTest, UnknownStatesLogAndKeepThePose) {
    Ref<Animator> anim = root_->AddComponent<Animator>();
    anim->AddState("Slide", ClipFrom(kSlide));
    anim->Play("Slide", 0.5f);
    // Both calls below name a missing state. Each must leave the current state and its pose alone,
    // and the log must name the state.
    platform::LogCapture log;
    anim->CrossFade("Nope", 0.3f);
    anim->Play("Nope");
    EXPECT_EQ(anim->currentState(), "Slide");
    EXPECT_TRUE(log.ContainsPart("no state \"Nope\""));
    EXPECT_NEAR(FlamePos().x, 50, 1e-3);
}

TEST_F(AnimatorTest, TemplateStatesComeInlineOrFromAnimFiles) {
    prefs_test::ScratchDir dir;
    std::filesystem::create_directories(dir / "Anim");
    std::ofstream(dir / "Anim/Blink.xml") << R"(<Clip length="1" loop="1"><Track path="Flame" property="active">
        <Key t="0" v="1"/><Key t="0.5" v="0"/></Track></Clip>)";
    // Clip paths are resolved under the resource root, so it is moved to the scratch directory.
    // The asset cache is cleared here and again after the root is restored, so neither root serves
    // the other's assets.
    platform::ResourceStore::Main().SetRoot(dir.Path());
    platform::Assets::Main().Clear();
    auto t = platform::Template::Parse(std::string(R"(<Node name="Skin"><Animator default="Slide">
        <State name="Blink" clip="Anim/Blink"/>
        <State name="Slide" speed="2">)") + kSlide + R"(</State>
        <State name="Gone" clip="Anim/Missing"/>
        </Animator><Node name="Flame"/></Node>)",
                                       "test");
    // Capture starts after Parse, so the missing-clip line checked below comes from instantiating
    // the template, and the root may be restored only after that.
    platform::LogCapture log;
    Ref<Object> skin = t->Instantiate();
    platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
    platform::Assets::Main().Clear();
    Ref<Animator> anim = skin->GetComponent<Animator>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->HasState("Blink"));
    EXPECT_FALSE(anim->HasState("Gone"));
    EXPECT_TRUE(log.ContainsPart("Anim/Missing"));
    Object& flame = skin->transform().Find("Flame")->object();
    fresh_.Frames(15);  // default state at speed 2: half way after 0.25 s
    EXPECT_NEAR(flame.transform().localPosition.x, 50, 1);
    // 0.6 lies past the key at 0.5 that switches Flame off, and the pose applies at once, with no
    // frame stepped.
    anim->Play("Blink", 0.6f);
    EXPECT_FALSE(flame.activeSelf());
}

TEST_F(AnimatorTest, LegacyAnimationPlaysOnceAtItsSpeedOrLoops) {
    Ref<Animation> anim = root_->AddComponent<Animation>();
    // Switched off so that nothing plays until the test calls Play.
    anim->playAutomatically = false;
    anim->AddClip(ClipFrom(kSlide), "Burn");
    anim->AddClip(ClipFrom(kRise), "Glow");
    ASSERT_TRUE(anim->GetState("Burn"));
    // At speed 2 the 1 s clip takes 30 frames: after 15 Flame is at x 50, and after 31 the clip
    // has ended.
    anim->GetState("Burn")->speed = 2;
    EXPECT_TRUE(anim->Play("Burn"));
    EXPECT_TRUE(anim->IsPlaying("Burn"));
    fresh_.Frames(15);
    EXPECT_NEAR(FlamePos().x, 50, 1);
    fresh_.Frames(16);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(FlamePos().x, 100, 1e-3) << "a finished one-shot keeps its last pose";

    anim->GetState("Burn")->wrapMode = platform::WrapMode::Loop;
    anim->Play("Burn");
    // 75 frames are 1.25 s, or 2.5 s of clip time at speed 2, so the third turn is halfway and x
    // is 50 again.
    fresh_.Frames(75);  // 2.5 loops
    EXPECT_TRUE(anim->IsPlaying("Burn"));
    EXPECT_NEAR(FlamePos().x, 50, 1);

    platform::LogCapture log;
    // An unknown name returns false and leaves Burn playing, whereas a known one takes over from
    // it.
    EXPECT_FALSE(anim->Play("Photo_Burn"));
    EXPECT_TRUE(anim->IsPlaying("Burn"));
    EXPECT_TRUE(anim->Play("Glow"));
    EXPECT_FALSE(anim->IsPlaying("Burn"));
}

TEST_F(AnimatorTest, LegacyAnimationTemplatePlaysAutomatically) {
    // kSlide + 6 skips the six characters "<Clip ", so the rest of the slide's attributes and its
    // track join the opening tag that already carries name and wrap.
    auto t = platform::Template::Parse(std::string(R"(<Node name="Photo"><Animation clip="Photo_Burn">
        <Clip name="Photo_Burn" wrap="once" )") + (kSlide + 6) + R"(</Animation><Node name="Flame"/></Node>)",
                                       "test");
    ASSERT_TRUE(t);
    Ref<Object> photo = t->Instantiate();
    Ref<Animation> anim = photo->GetComponent<Animation>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->GetState("Photo_Burn")->wrapMode, platform::WrapMode::Once);
    // Nothing here calls Play; the first frame starts the clip named on the Animation element.
    fresh_.Frame(kStep);
    EXPECT_TRUE(anim->IsPlaying("Photo_Burn"));
    // One frame more than the clip's 60, to be clear of rounding at its end.
    fresh_.Frames(61);
    EXPECT_FALSE(anim->IsPlaying());
}
