// Images: what they queue for drawing (simple, sliced, filled), the fill tween, raw images.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UISprites.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Gives the area of one queued quad in square pixels. The sum's sign depends on the winding of the
// corners, so the absolute value is taken. A 400x200 quad sums to 160000 and halves to 80000.
float Area(const Draw2D::Item& q) {
    // Shoelace over the four corners (a triangle repeats one).
    float a = 0;
    // The modulo closes the outline from corner 3 back to corner 0. A repeated corner adds p.x *
    // p.y - p.x * p.y = 0, so triangles need no special case.
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 &p = q.corners[i], &n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) / 2;
}

// The tests look at the draw list rather than at pixels: set up the image, call Paint() and
// measure the corners, texture coordinates and textures of what was queued.
class UiImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
        GameObject& o = GameObject::Create("Bar", &canvas.transform());
        RectTransform::Of(o).Place({0, 0}, {100, 100}, {400, 200});
        image = &o.AddComponent<Image>();
        // The disc is a square sprite, which matters to the aspect test. The area checks measure
        // the quads and not the round shape inside them.
        image->sprite = UISprites::Disc();
    }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Paints into a fresh list on each call, so items from an earlier state cannot mix in. No
    // engine frame is needed, and changes to the image show in the next call.
    std::vector<Draw2D::Item> Paint() {
        Draw2D d;
        UISystem::Find()->Paint(d);
        return d.items();
    }
    float PaintedArea() {
        float a = 0;
        for (auto& q : Paint()) a += Area(q);
        return a;
    }

    Engine e;
    Image* image = nullptr;
    // Matches the size given in SetUp, since the canvas scale is 1 at this screen size.
    const float full = 400 * 200;
};

TEST_F(UiImageTest, FilledImagesCoverTheirFillAmount) {
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f}, {Image::FillMethod::Horizontal, 1, 0.6f},
        {Image::FillMethod::Vertical, 0, 0.5f},    {Image::FillMethod::Vertical, 1, 0.1f},
        {Image::FillMethod::Radial360, 2, 0.25f},  {Image::FillMethod::Radial360, 0, 0.6f},
        {Image::FillMethod::Radial360, 3, 0.9f},   {Image::FillMethod::Radial360, 1, 1.0f},
        {Image::FillMethod::Horizontal, 0, 0.0f},  {Image::FillMethod::Radial360, 0, 0.0f},
    };
    // One image is reused for all cases, so each pass sets method, origin, amount and size again.
    for (const Case& k : cases) {
        image->fillMethod = k.method;
        image->fillOrigin = k.origin;
        image->SetFillAmount(k.amount);
        // Radial fills sweep by angle, so on a 2:1 rect a quarter turn covers a quarter only
        // from a corner-symmetric start; the square below checks radial areas exactly.
        if (k.method == Image::FillMethod::Radial360)
            image->GetComponent<RectTransform>()->sizeDelta = {300, 300};
        else
            image->GetComponent<RectTransform>()->sizeDelta = {400, 200};
        // Read back from the layout, so it follows the size just chosen: 90000 for radial cases
        // and 80000 for the others.
        float area = image->GetComponent<RectTransform>()->rect().width * image->GetComponent<RectTransform>()->rect().height;
        // A want of -1 marks radial amounts for which only some painted area is required. Radial
        // 0.25 expects 90000 * 0.25 = 22500 and horizontal 0.6 expects 80000 * 0.6 = 48000, while
        // radial 0.6 and 0.9 just have to be above zero.
        float want = k.method == Image::FillMethod::Radial360 && k.amount != 0.25f && k.amount != 1.0f && k.amount != 0
                         ? -1
                         : area * k.amount;
        float got = PaintedArea();
        if (want >= 0) EXPECT_NEAR(got, want, area * 1e-3f) << static_cast<int>(k.method) << " " << k.origin << " " << k.amount;
        else EXPECT_GT(got, 0) << k.amount;
    }
}

TEST_F(UiImageTest, HorizontalFillFromTheRightShowsTheRightPartOfTheSprite) {
    image->type = Image::Type::Filled;
    // Origin 1 fills from the right. The fill method is left at its default, which this test needs
    // to be horizontal.
    image->fillOrigin = 1;
    image->SetFillAmount(0.25f);
    auto items = Paint();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].corners[0].x, 400, 1e-3f);  // 100 + 3/4 of 400
    // The texture coordinates are cut along with the quad. Showing the range 0.75 to 1 keeps the
    // sprite in place, where 0 to 1 would squeeze all of it into the visible quarter.
    EXPECT_NEAR(items[0].uvs[0].x, 0.75f, 1e-5f);
    EXPECT_NEAR(items[0].uvs[1].x, 1.0f, 1e-5f);
}

TEST_F(UiImageTest, FillAmountIsClampedAndTheFillTweenEndsExactly) {
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(0);
    // Ten frames must land inside this half-second tween and thirty more must pass its end, where
    // the value has to arrive at the target without overshoot.
    image->TweenFill(0.75f, 0.5f);
    e.RunFrames(10);
    EXPECT_GT(image->fillAmount(), 0);
    EXPECT_LT(image->fillAmount(), 0.75f);
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
}

TEST_F(UiImageTest, SlicedImagesKeepTheirBordersAndPlainImagesAreOneQuad) {
    image->sprite = UISprites::RoundedRect(24);
    image->type = Image::Type::Sliced;
    auto items = Paint();
    // Three columns by three rows: four corners, four edges and the centre.
    ASSERT_EQ(items.size(), 9u);
    // The bottom-left cell is the unstretched corner: 25 canvas units = 25 pixels at scale 1.
    EXPECT_NEAR(items[0].corners[1].x - items[0].corners[0].x, 25, 1e-3f);
    float total = 0;
    for (auto& q : items) total += Area(q);
    // The nine cells must add up to the whole 80000, so a gap or an overlap between them would
    // show here.
    EXPECT_NEAR(total, full, 1e-1f);
    image->type = Image::Type::Simple;
    // An image without a sprite still draws its rectangle, as one quad with no texture.
    image->sprite = nullptr;
    items = Paint();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, nullptr);
}

TEST_F(UiImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    image->preserveAspect = true;  // a round sprite in a 400x200 rect: 200x200 in the middle
    auto items = Paint();
    ASSERT_EQ(items.size(), 1u);
    // The rect starts at x = 100 and is 400 wide. A 200 wide square leaves 100 free on each side,
    // so it runs from 200 to 400.
    EXPECT_NEAR(items[0].corners[0].x, 200, 1e-3f);
    EXPECT_NEAR(items[0].corners[1].x, 400, 1e-3f);
}

TEST_F(UiImageTest, ARawImageShowsARenderTextureAndNothingDrawsWhenInactive) {
    auto target = RenderTexture::Create(256, 256);
    GameObject& o = GameObject::Create("CloseUp", &image->transform());
    RectTransform::Of(o).Stretch();
    auto& raw = o.AddComponent<RawImage>();
    raw.texture = target;
    auto items = Paint();
    // One item comes from the fixture's image and one from the raw image.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].texture, target);  // drawn after (over) its parent
    // Only the parent is switched off, yet the raw image below it must vanish from the list as
    // well.
    image->gameObject().SetActive(false);
    EXPECT_TRUE(Paint().empty());
}

}  // namespace
