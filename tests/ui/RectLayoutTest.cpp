// Rect placement: anchors, pivot, stretch, scale and rotation, and the
// screen-point tests on top of them.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/media/Camera.h"
#include "platform/ui/RectLayout.h"

namespace {

using namespace platform;

// Checks two results for each case: the node's rect measured from its own pivot, and where that
// pivot lands in the parent. A side is the anchor span times the parent's side plus the size: the
// inset case gives 1000 - 100 = 900 wide, and its centred pivot puts the left edge at -450. For
// the bottom-left case the pivot lands at -500 + 10 = -490 and -1000 + 20 = -980.
TEST(RectLayoutMath, LocalRectAndPlacementTable) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect wantLocal;       // in the node's own space
        Vec2 wantPivotAt;     // the pivot in the parent's space (origin at its centre)
    };
    // Parent: 1000 x 2000, centred pivot, so its rect is (-500,-1000)-(500,1000).
    const Case cases[] = {
        {"centred fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}, {0, 0}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {200, 100}, {-100, -50, 200, 100}, {30, -40}},
        {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {0, 0, 200, 100}, {-490, -980}},
        {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {-50, -50, 50, 50}, {495, 995}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-500, -1000, 1000, 2000}, {0, 0}},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {-450, -900, 900, 1800}, {0, 0}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {-500, -150, 1000, 150}, {0, 1000}},
        {"left half, pivot left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -1000, 500, 2000}, {-500, 0}},
    };
    Rect parent{-500, -1000, 1000, 2000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transform for each case, so no anchor or size carries over from the one before.
        Transform t;
        t.isRect = true;
        t.anchorMin = c.anchorMin;
        t.anchorMax = c.anchorMax;
        t.pivot = c.pivot;
        t.SetAnchoredPosition(c.pos);
        t.sizeDelta = c.size;
        // The local rect needs only the parent's size; the placement below takes the whole parent
        // rect, because its origin matters there.
        Rect r = RectLayout::LocalRect(t, {parent.w, parent.h});
        EXPECT_FLOAT_EQ(r.x, c.wantLocal.x);
        EXPECT_FLOAT_EQ(r.y, c.wantLocal.y);
        EXPECT_FLOAT_EQ(r.w, c.wantLocal.w);
        EXPECT_FLOAT_EQ(r.h, c.wantLocal.h);
        // The pivot is the origin of the node's own space, so mapping (0, 0) gives its place in
        // the parent.
        Vec2 at = RectLayout::LocalToParent(t, parent).Apply({0, 0});
        EXPECT_NEAR(at.x, c.wantPivotAt.x, 1e-3);
        EXPECT_NEAR(at.y, c.wantPivotAt.y, 1e-3);
    }
}

TEST(RectLayoutMath, ScaleAndRotationTurnAroundThePivot) {
    Transform t;
    t.sizeDelta = {100, 50};
    t.localScale = {2, 2, 1};
    t.localEulerAngles = {0, 0, 90};
    Affine2D m = RectLayout::LocalToParent(t, {-500, -500, 1000, 1000});
    // Scaling by 2 takes (50, 0) to (100, 0), and a quarter turn counter-clockwise takes that to
    // (0, 100). Both axes scale alike, so the result does not depend on which of the two steps
    // comes first.
    Vec2 corner = m.Apply({50, 0});  // right middle of the node
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 100, 1e-3);
}

class ScreenPointTest : public ui_test::UIWorld {
protected:
    // Half the 1080 x 1920 reference on both axes, which gives a canvas scale of 0.5.
    ScreenPointTest() : UIWorld(540, 960) {}
};

TEST_F(ScreenPointTest, CanvasScalesTheReferenceToTheScreen) {
    auto root = Build(R"(<Node name="Canvas"><RectTransform/><Canvas/>
        <Node name="Box"><RectTransform anchorMin="0 0" anchorMax="0 0" pivot="0 0" pos="100 200" size="200 100"/></Node>
        <Node name="Turned"><RectTransform size="400 100" rot="90"/></Node>
      </Node>)");
    ASSERT_TRUE(root);
    Ref<Transform> box = root->transform().Find("Box");
    Vec2 corners[4];
    // Corner 0 is the bottom left and corner 2 the top right. The box spans 100 to 300 across and
    // 200 to 300 up in canvas units, so 50 to 150 and 100 to 150 in pixels.
    RectLayout::GetWorldCorners(box->object(), corners);
    // Half-size screen: canvas units are half a pixel.
    EXPECT_NEAR(corners[0].x, 50, 1e-3);
    EXPECT_NEAR(corners[0].y, 100, 1e-3);
    EXPECT_NEAR(corners[2].x, 150, 1e-3);
    EXPECT_NEAR(corners[2].y, 150, 1e-3);

    struct Probe {
        Vec2 screen;
        bool inBox, inTurned;
    };
    // Turned is 200 x 50 pixels around (270, 480) before its rotation and covers x 245 to 295 and
    // y 380 to 580 after it. The last two probes would swap results if the rotation were ignored.
    // The probe at x 49 lies just left of the box's edge at 50.
    const Probe probes[] = {
        {{100, 120}, true, false},
        {{49, 120}, false, false},
        {{270, 480 + 90}, false, true},   // the turned bar stands upright
        {{270 + 90, 480}, false, false},
    };
    Ref<Transform> turned = root->transform().Find("Turned");
    for (const Probe& p : probes) {
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*box, p.screen), p.inBox);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*turned, p.screen), p.inTurned);
    }
    Vec2 local;
    // The point is 50 pixels right of and above the box's pivot at (50, 100), and dividing by the
    // scale of 0.5 gives 100 units each way.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {100, 150}, {}, local));
    EXPECT_NEAR(local.x, 100, 1e-3);
    EXPECT_NEAR(local.y, 100, 1e-3);
}

TEST_F(ScreenPointTest, CanvasFitsTheCameraViewport) {
    // A wider screen: the camera keeps 9:16 in the middle, bars at the sides.
    Engine::Get().screen().width = 720;
    Ref<Object> camObj = Object::Create("Main Camera");
    Ref<Camera> cam = camObj->AddComponent<Camera>();
    // The viewport is given in fractions of the screen: it starts at pixel 90 and is 540 wide, so
    // it ends at 630.
    cam->rect = {90.0f / 720, 0, 540.0f / 720, 1};
    auto root = Build(R"(<Node name="Canvas"><RectTransform/><Canvas renderMode="1"/>
        <Node name="Full"><RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/></Node></Node>)");
    ASSERT_TRUE(root);
    root->GetComponent<Canvas>()->SetWorldCamera(cam);
    Vec2 corners[4];
    RectLayout::GetWorldCorners(root->transform().Find("Full")->object(), corners);
    EXPECT_NEAR(corners[0].x, 90, 1e-3);
    EXPECT_NEAR(corners[0].y, 0, 1e-3);
    EXPECT_NEAR(corners[2].x, 630, 1e-3);
    EXPECT_NEAR(corners[2].y, 960, 1e-3);
    // The scale follows the viewport, 540 / 1080 and 960 / 1920; the full screen width would give
    // 720 / 1080, about 0.67.
    EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->scaleFactor(), 0.5f);
}

// With no canvas above the node there is no mapping to the screen, so both calls answer false.
TEST_F(ScreenPointTest, NodeOutsideACanvasHasNoScreenPlace) {
    Ref<Object> loose = Object::Create("Loose");
    Vec2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(loose->transform(), {1, 1}, {}, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(loose->transform(), {1, 1}));
}

}  // namespace
