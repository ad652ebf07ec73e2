// UI layout: canvas scaling from the 1080x1920 reference, anchors, pivots, nesting, transforms.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Elements are built from anchors, pivot, offset and size, and their screen rectangles are
// compared with numbers worked out by hand. No test runs a frame: a rectangle is worked out from
// the current screen size and properties when asked for, so a change can be checked on the next
// line.
class UiLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Canvas& MakeCanvas(float match = 0.5f) {
        auto& c = GameObject::Create("Canvas").AddComponent<Canvas>();
        c.matchWidthOrHeight = match;
        return c;
    }
    // Sets the raw layout values. With equal anchors `size` is the element's size; with spread
    // anchors it is added to the span between them, so a negative value insets.
    RectTransform& MakeRect(Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                            Vector2 size) {
        auto& r = RectTransform::Of(GameObject::Create("Element", &parent));
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return r;
    }
    // Rect holds the lower left corner and the size, with y growing upwards.
    static void ExpectRect(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.width, want.width, 1e-3f);
        EXPECT_NEAR(got.height, want.height, 1e-3f);
    }

    Engine e;
};

TEST_F(UiLayoutTest, CanvasScaleMatchesWidthHeightOrTheBlend) {
    // At 1080x1080 the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. A match of 0
    // takes the first and 1 the second. The blend is geometric, sqrt(1 * 0.5625) = 0.75, where a
    // plain average would give 0.78.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.5f, 0.5f},   {2160, 3840, 0.0f, 2.0f},
        {1080, 1080, 0.0f, 1.0f}, {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
    };
    Canvas& c = MakeCanvas();
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
        // Whatever the scale, the canvas size in units times the scale must give the screen's
        // width in pixels.
        EXPECT_NEAR(c.size().x * c.scaleFactor(), static_cast<float>(k.w), 1e-2f);
    }
}

TEST_F(UiLayoutTest, CornerAnchoredElementsKeepTheirReferenceLayoutAtTwoScreenSizes) {
    Canvas& c = MakeCanvas();
    auto& bottomLeft = MakeRect(c.transform(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    // Anchor and pivot both sit in the top right corner, so a negative offset moves inwards: 1080
    // - 10 - 100 = 970 and 1920 - 10 - 100 = 1810.
    auto& topRight = MakeRect(c.transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
    // The pivot in the middle puts half the size on each side of the screen centre (540, 960),
    // hence the corner at (440, 910).
    auto& centred = MakeRect(c.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});

    Screen::SetSize(1080, 1920);
    ExpectRect(bottomLeft.screenRect(), {10, 20, 100, 50});
    ExpectRect(topRight.screenRect(), {970, 1810, 100, 100});
    ExpectRect(centred.screenRect(), {440, 910, 200, 100});

    Screen::SetSize(540, 960);  // everything at half size, same places relative to the screen
    ExpectRect(bottomLeft.screenRect(), {5, 10, 50, 25});
    ExpectRect(topRight.screenRect(), {485, 905, 50, 50});
    ExpectRect(centred.screenRect(), {220, 455, 100, 50});
}

TEST_F(UiLayoutTest, StretchedAnchorsFollowTheParentAndSizeDeltaInsets) {
    Screen::SetSize(1080, 1920);
    Canvas& c = MakeCanvas();
    // A bottom bar: full width, 300 high; inside it a panel inset by 20 on every side.
    auto& bar = MakeRect(c.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
    // The size is the parent's plus the delta, 1080 - 40 by 300 - 40. The centred pivot shares the
    // difference equally, 20 on each side.
    auto& inset = MakeRect(bar.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // The left anchor at 0.5 starts this one at half the parent's width, 540, and a zero delta
    // adds nothing.
    auto& rightHalf = MakeRect(bar.transform(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(bar.screenRect(), {0, 0, 1080, 300});
    ExpectRect(inset.screenRect(), {20, 20, 1040, 260});
    ExpectRect(rightHalf.screenRect(), {540, 0, 540, 300});
    EXPECT_NEAR(inset.rect().width, 1040, 1e-3f);

    Screen::SetSize(1080, 2400);  // a taller phone: the bar stays at the bottom, as wide as the screen
    // The width ratio is 1 and the height ratio 2400 / 1920 = 1.25, so the blend gives about
    // 1.118. The bar grows to about 335 px high, and the inset's 40 units take about 44.7 px off
    // the width.
    float s = c.scaleFactor();
    ExpectRect(bar.screenRect(), {0, 0, 1080, 300 * s});
    EXPECT_NEAR(inset.screenRect().width, 1080 - 40 * s, 1e-2f);
}

TEST_F(UiLayoutTest, TransformScaleRotationAndOffsetApplyAroundThePivot) {
    Screen::SetSize(1080, 1920);
    Canvas& c = MakeCanvas();
    auto& r = MakeRect(c.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    r.transform().SetLocalScale(Vector3(2, 2, 1));
    // The centre stays at (540, 960) while 200x100 doubles to 400x200, so the corner moves to
    // (340, 860).
    ExpectRect(r.screenRect(), {340, 860, 400, 200});
    // Scale is reset first, so that the turn is checked alone.
    r.transform().SetLocalScale(Vector3(1));
    r.transform().SetLocalEulerAngles(Vector3(0, 0, 90));
    // A quarter turn swaps the sides. The rectangle is now 100 wide and 200 high around the same
    // centre, reaching from y 860 to 1060.
    ExpectRect(r.screenRect(), {490, 860, 100, 200});
    EXPECT_TRUE(r.ContainsScreenPoint({540, 1050}));   // inside once turned upright
    EXPECT_FALSE(r.ContainsScreenPoint({630, 960}));  // inside before the turn, outside now
    r.transform().SetLocalEulerAngles(Vector3(0));
    r.transform().SetLocalPosition(Vector3(30, -20, 0));  // a local move offsets the element
    // The offset adds to the centred layout: 440 + 30 = 470 and 910 - 20 = 890.
    ExpectRect(r.screenRect(), {470, 890, 200, 100});
}

TEST_F(UiLayoutTest, ScreenToLocalInvertsTheLayout) {
    Screen::SetSize(540, 960);
    Canvas& c = MakeCanvas();
    auto& r = MakeRect(c.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    // At scale 0.5 the element covers 50 to 150 px on each axis. Its centre lies 50 px from the
    // lower left corner, where the pivot is, and 50 / 0.5 gives 100 units.
    Vector2 local = r.ScreenToLocal(r.screenCenter());
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, 100, 1e-3f);
}

}  // namespace
