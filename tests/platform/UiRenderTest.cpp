// The UI through the GL renderer with SDL's offscreen driver: a panel, a button with its label, a
// caption, a filled bar and a held joystick land where their layout says, text shows as glyphs
// (ink and gaps, not boxes). Skipped when no GL context can be made. RAGFALL_UI_SHOT=FILE.png
// keeps the picture to look at.
#include <gtest/gtest.h>

#include "support/OffscreenGL.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/services/HouseAdvertising.h"
#include "platform/services/Services.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISprites.h"

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
};

class UiRenderTest : public OffscreenGLTest {
protected:
    Pixel At(float sx, float sy) const {
        int x = static_cast<int>(sx), y = h - 1 - static_cast<int>(sy);
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static int Brightness(const Pixel& p) { return (p.r + p.g + p.b) / 3; }

    RectTransform& Element(Transform& parent, const char* name) { return RectTransform::Of(GameObject::Create(name, &parent)); }
    // A hidden window, the GL renderer and a main camera; null when no GL context can be made.
    GLRenderSystem* OpenWithCamera() {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        if (!window.Open(o)) return nullptr;
        auto& render = engine.AddSystem<GLRenderSystem>();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        return &render;
    }

    Window window;  // outlives the engine, whose renderer frees GL objects in it
    Engine engine;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    Camera* camera = nullptr;
};

TEST_F(UiRenderTest, WidgetsAndTextAppearWhereTheyAreLaidOut) {
    GLRenderSystem* render = OpenWithCamera();
    if (!render) GTEST_SKIP() << "no GL context here";
    ASSERT_TRUE(render->ok());

    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    // A dark panel along the bottom with an orange button and its label.
    auto& panel = Element(canvas.transform(), "Panel");
    panel.Place({0.5f, 0}, {0, 40}, {1000, 420});
    auto& panelImage = panel.gameObject().AddComponent<Image>();
    panelImage.sprite = UISprites::RoundedRect(40);
    panelImage.type = Image::Type::Sliced;
    panelImage.color = {0.08f, 0.1f, 0.16f, 0.85f};
    auto& button = Element(panel.transform(), "Button");
    button.Place({0.5f, 0.5f}, {0, 0}, {560, 200});
    auto& face = button.gameObject().AddComponent<Image>();
    face.sprite = UISprites::RoundedRectShaded(48);
    face.type = Image::Type::Sliced;
    face.color = {1.0f, 0.55f, 0.1f, 1};
    button.gameObject().AddComponent<Button>();
    auto& label = Element(button.transform(), "Label");
    label.Stretch();
    auto& play = label.gameObject().AddComponent<Text>();
    play.text = "PLAY";
    play.fontSize = 110;
    play.fontStyle = Text::FontStyle::Bold;
    play.alignment = Text::Anchor::MiddleCenter;
    play.color = {1, 1, 1, 1};
    // A caption at the top and a bar filled to 60 %.
    auto& caption = Element(canvas.transform(), "Caption");
    caption.Place({0.5f, 1}, {0, -80}, {1000, 160});
    auto& level = caption.gameObject().AddComponent<Text>();
    level.text = "LEVEL <color=#FFD23C>12</color>";
    level.fontSize = 120;
    level.fontStyle = Text::FontStyle::Bold;
    level.alignment = Text::Anchor::MiddleCenter;
    level.outlineColor = {0, 0, 0, 0.8f};
    level.outlineWidth = 5;
    auto& bar = Element(canvas.transform(), "Bar");
    bar.Place({0.5f, 1}, {0, -300}, {800, 60});
    auto& fill = bar.gameObject().AddComponent<Image>();
    fill.color = {0.2f, 0.85f, 0.3f, 1};
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(0.6f);
    // A joystick held in the middle of the screen.
    Joystick& stick = Joystick::Create(canvas.transform(), 320);
    (void)stick;
    Input::InjectPointerDown({270, 600});
    engine.Frame(1 / 60.f);
    Input::InjectPointerMove({300, 600});
    engine.Frame(1 / 60.f);

    ASSERT_TRUE(Screenshot::Read(rgba, w, h));
    if (const char* keep = std::getenv("RAGFALL_UI_SHOT")) Screenshot::SavePng(keep);
    ASSERT_EQ(w, Screen::width());

    // The button is orange around its label, and the label is white ink with orange gaps.
    Rect b = button.screenRect();
    Pixel edge = At(b.x + 12, b.y + b.height / 2);
    EXPECT_GT(edge.r, 180);
    EXPECT_LT(edge.b, 90);
    Rect t = label.screenRect();
    int white = 0, orange = 0;
    for (float x = t.x + t.width * 0.25f; x < t.xMax() - t.width * 0.25f; x += 1) {
        Pixel p = At(x, t.y + t.height / 2);
        white += p.b > 200 && p.r > 200;
        orange += p.r > 180 && p.b < 100;
    }
    EXPECT_GT(white, 20) << "the label's strokes";
    EXPECT_GT(orange, 20) << "the gaps between its letters";
    // The caption has light letters over the sky, and its number is yellow.
    Rect c = caption.screenRect();
    int light = 0, yellow = 0;
    for (float y = c.y + c.height * 0.3f; y < c.yMax() - c.height * 0.3f; y += 2)
        for (float x = c.x; x < c.xMax(); x += 2) {
            Pixel p = At(x, y);
            light += Brightness(p) > 235;
            yellow += p.r > 220 && p.g > 170 && p.b < 110;
        }
    EXPECT_GT(light, 50);
    EXPECT_GT(yellow, 30);
    // The bar: green up to 60 % of its width, then the scene behind.
    Rect r = bar.screenRect();
    Pixel in = At(r.x + r.width * 0.5f, r.y + r.height / 2), out = At(r.x + r.width * 0.7f, r.y + r.height / 2);
    EXPECT_GT(in.g, 170);
    EXPECT_LT(in.r, 100);
    EXPECT_FALSE(out.g > 170 && out.r < 100);
    // The stick's handle (a light disc) sits right of where the finger went down.
    Pixel handle = At(270 + 30, 600);
    EXPECT_GT(Brightness(handle), 200);
}

TEST_F(UiRenderTest, TheAdvertisementCoversTheScreenWithItsCard) {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no GL context here";
    engine.AddSystem<GLRenderSystem>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    HouseAdTimes times;
    times.warmUp = 0;
    auto ads = std::make_shared<HouseAdvertising>(times);
    Services::SetAdvertising(ads);
    AdvertisingOverlay& overlay = AdvertisingOverlay::Create();
    ads->IsReady();
    engine.Frame(1 / 60.f);
    ASSERT_TRUE(ads->ShowInterstitial("interstitial", nullptr));
    engine.RunFrames(2);
    ASSERT_TRUE(overlay.fullScreenShown());
    ASSERT_TRUE(Screenshot::Read(rgba, w, h));
    if (const char* keep = std::getenv("RAGFALL_AD_SHOT")) Screenshot::SavePng(keep);
    Services::SetAdvertising(nullptr);
    Pixel corner = At(5, 5), card = At(static_cast<float>(w) / 2, static_cast<float>(h) / 2 + 40);
    EXPECT_LT(Brightness(corner), 40);  // dimmed: no sky shows through
    EXPECT_GT(card.r, 200);             // the orange card
    EXPECT_LT(card.b, 80);
}

// The outline baked into the glyphs looks as the eight offset copies under the text did: the same
// pixels within a few levels (a copy may land one pixel apart where the two round differently), over
// a light and a dark background, solid and half transparent, one quad per glyph instead of nine.
TEST_F(UiRenderTest, BakedOutlinesMatchTheEightCopiesTheyReplace) {
    GLRenderSystem* render = OpenWithCamera();
    if (!render) GTEST_SKIP() << "no GL context here";
    ASSERT_TRUE(render->ok());
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    auto& dark = Element(canvas.transform(), "Dark");  // the lower half
    dark.gameObject().AddComponent<Image>().color = {0.05f, 0.07f, 0.12f, 1};
    struct Case {
        const char* text;
        float height, size, width;  // height: of the screen, 0..1
        Color fill, outline;
    };
    const Case cases[] = {
        {"72", 0.85f, 120, 4, {0.9f, 0.25f, 0.2f, 1}, {0, 0, 0, 0.5f}},
        {"LEVEL <color=#FFD23C>12</color>", 0.65f, 96, 5, {1, 1, 1, 1}, {0, 0, 0, 0.8f}},
        {"Bonus 3", 0.35f, 70, 3, {1, 1, 1, 0.6f}, {1, 1, 1, 0.45f}},
        {"WAVE", 0.15f, 110, 6, {0.2f, 0.8f, 1, 1}, {1, 0.8f, 0.2f, 1}},
    };
    std::vector<Text*> texts;
    for (const Case& c : cases) {
        auto& e = Element(canvas.transform(), "Label");
        e.Place({0.5f, c.height}, {0, 0}, {1000, 220});
        auto& t = e.gameObject().AddComponent<Text>();
        t.text = c.text;
        t.fontSize = c.size;
        t.fontStyle = Text::FontStyle::Bold;
        t.alignment = Text::Anchor::MiddleCenter;
        t.color = c.fill;
        t.outlineColor = c.outline;
        t.outlineWidth = c.width;
        texts.push_back(&t);
    }
    // Canvas scales of 1/2 and 3/4 on the 540x960 screen.
    for (float scale : {0.5f, 0.75f}) {
        canvas.referenceResolution = Vector2(540, 960) / scale;
        dark.Place({0.5f, 0}, {0, 0}, Vector2(540, 480) / scale);
        std::vector<std::uint8_t> shot[2];
        int draws[2] = {};  // 2D quads
        for (int baked = 0; baked < 2; ++baked) {
            Text::bakedOutlines = baked == 1;
            engine.Frame(1 / 60.f);
            draws[baked] = render->stats().quads2D;
            ASSERT_TRUE(Screenshot::Read(shot[baked], w, h));
        }
        Text::bakedOutlines = true;
        EXPECT_EQ(draws[0] - 1, 9 * (draws[1] - 1)) << "nine quads a glyph, one baked (and the dark panel)";
        for (Text* t : texts) {
            Rect r = t->rectTransform().screenRect();
            auto at = [&](int x, int y) { return (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4; };
            const int x0 = std::max(1, static_cast<int>(r.x)), x1 = std::min(w - 1, static_cast<int>(r.xMax()));
            const int y0 = std::max(1, static_cast<int>(r.y)), y1 = std::min(h - 1, static_cast<int>(r.yMax()));
            const std::size_t background = at(x0, y0);
            long long sum = 0, far = 0, count = 0, ink = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    std::size_t i = at(x, y);
                    int worst = 0, drawn = 0;
                    for (int c = 0; c < 3; ++c) {
                        worst = std::max(worst, std::abs(shot[0][i + c] - shot[1][i + c]));
                        drawn = std::max(drawn, std::abs(shot[0][i + c] - shot[0][background + c]));
                    }
                    sum += worst;
                    far += worst > 48;
                    ink += drawn > 48;
                    ++count;
                }
            ASSERT_GT(count, 0);
            EXPECT_GT(ink, count / 50) << t->text << ": the text shows at all";
            EXPECT_LT(static_cast<double>(sum) / static_cast<double>(count), 2.5) << t->text << " at scale " << scale;
            EXPECT_LT(static_cast<double>(far) / static_cast<double>(count), 0.02) << t->text << " at scale " << scale;
        }
        if (const char* keep = std::getenv("RAGFALL_OUTLINE_SHOT")) Screenshot::SavePng(keep);
    }
}

// The 2D queue reduced (hidden quads dropped, one-colour parts plain, one-to-one texels unfiltered,
// opaque quads unblended, runs joined, a picture shown one to one drawn in place by its camera, a
// large scaled quad drawn from its copy resampled at that size) draws
// the very pixels it drew as queued: a HUD with a camera's picture in a frame, panels, outlined
// text, a joystick, a radial fill and a clipped list, at a canvas scale of one (texels on whole
// pixels) and of a half.
TEST_F(UiRenderTest, TheReducedQueueDrawsTheSamePixelsAsTheQueueAsItCame) {
    GLRenderSystem* render = OpenWithCamera();
    if (!render) GTEST_SKIP() << "no GL context here";
    ASSERT_TRUE(render->ok());
    // A turning box seen by a second camera into a picture.
    constexpr int kStage = 9;
    GameObject& box = GameObject::Create("Box");
    box.SetLayer(kStage);
    box.transform().SetPosition({0, 0, 40});
    box.transform().SetEulerAngles({20, 30, 0});
    box.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    box.AddComponent<MeshRenderer>().SetMaterial(Material::Create({0.9f, 0.6f, 0.2f, 1}));
    camera->cullingMask = ~(1 << kStage);
    GameObject& closeUp = GameObject::Create("CloseUp");
    closeUp.transform().SetPosition({0, 0, 37});
    auto& picturer = closeUp.AddComponent<Camera>();
    picturer.cullingMask = 1 << kStage;
    picturer.clearFlags = Camera::ClearFlags::SolidColor;
    picturer.backgroundColor = {0.16f, 0.2f, 0.3f, 1};
    picturer.depth = -10;
    picturer.targetTexture = RenderTexture::Create(64, 64);

    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    auto& frame = Element(canvas.transform(), "Frame");
    frame.Place({1, 1}, {-20, -200}, {180, 180});
    auto& frameImage = frame.gameObject().AddComponent<Image>();
    frameImage.sprite = UISprites::RoundedRect(10);
    frameImage.type = Image::Type::Sliced;
    auto& shown = Element(frame.transform(), "Picture");
    shown.Place({0.5f, 0.5f}, {0, 0}, {164, 164});
    auto& raw = shown.gameObject().AddComponent<RawImage>();
    raw.texture = picturer.targetTexture;
    auto& panel = Element(canvas.transform(), "Panel");
    panel.Place({0, 1}, {20, -100}, {170, 310});
    auto& panelImage = panel.gameObject().AddComponent<Image>();
    panelImage.sprite = UISprites::RoundedRect(26);
    panelImage.type = Image::Type::Sliced;
    panelImage.color = {0.05f, 0.07f, 0.12f, 0.6f};
    auto& count = Element(panel.transform(), "Count");
    count.Stretch();
    auto& countText = count.gameObject().AddComponent<Text>();
    countText.text = "13 <color=#FFD23C>km/h</color>";
    countText.fontSize = 48;
    countText.fontStyle = Text::FontStyle::Bold;
    countText.alignment = Text::Anchor::MiddleCenter;
    countText.outlineColor = {0, 0, 0, 0.5f};
    countText.outlineWidth = 3;
    countText.shadowColor = {0, 0, 0, 0.35f};
    auto& dial = Element(canvas.transform(), "Dial");
    dial.Place({0.5f, 0.5f}, {0, 200}, {200, 200});
    auto& dialImage = dial.gameObject().AddComponent<Image>();
    dialImage.sprite = UISprites::Disc();
    dialImage.type = Image::Type::Filled;
    dialImage.fillMethod = Image::FillMethod::Radial360;
    dialImage.SetFillAmount(0.7f);
    dialImage.color = {0.3f, 0.8f, 0.35f, 0.9f};
    // A list cut to its window: rows half out of it on both ends.
    auto& list = Element(canvas.transform(), "List");
    list.Place({0.5f, 0}, {0, 300}, {600, 250});
    list.gameObject().AddComponent<RectMask>();
    list.gameObject().AddComponent<Image>().color = {1, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        auto& row = Element(list.transform(), "Row");
        row.Place({0.5f, 1}, {0, 50.0f - 110.0f * static_cast<float>(i)}, {560, 100});
        auto& rowImage = row.gameObject().AddComponent<Image>();
        rowImage.sprite = UISprites::RoundedRectShaded(20, 0.7f);
        rowImage.type = Image::Type::Sliced;
        rowImage.color = i % 2 ? Color{0.25f, 0.55f, 0.95f, 1} : Color{1, 0.55f, 0.1f, 1};
    }
    Joystick::Create(canvas.transform(), 300);
    Input::InjectPointerDown({270, 300});
    engine.Frame(1 / 60.f);
    Input::InjectPointerMove({300, 320});

    for (float scale : {1.0f, 0.5f}) {
        canvas.referenceResolution = Vector2(540, 960) / scale;
        std::vector<std::uint8_t> shot[2];
        double pixels[2] = {};
        int inPlace[2] = {}, prescaled[2] = {};
        for (int reduced = 0; reduced < 2; ++reduced) {
            render->reduceUI = reduced == 1;
            raw.FitRenderTexture();
            // A copy is made of a quad shown the same way two frames running.
            for (int frames = reduced + 1; frames-- > 0;) engine.Frame(1 / 60.f);
            pixels[reduced] = render->stats().pixels2D;
            inPlace[reduced] = render->stats().picturesInPlace;
            prescaled[reduced] = render->stats().prescaled2D;
            ASSERT_TRUE(Screenshot::Read(shot[reduced], w, h));
        }
        render->reduceUI = true;
        EXPECT_LT(pixels[1], pixels[0]) << "the frame's middle under the picture is not drawn";
        EXPECT_EQ(inPlace[0], 0);
        EXPECT_EQ(inPlace[1], 1) << "one texel a pixel on whole pixels: the camera draws its picture on the screen";
        EXPECT_EQ(prescaled[0], 0);
        EXPECT_GE(prescaled[1], 1) << "the joystick's scaled ring is drawn from its resampled copy";
        ASSERT_EQ(shot[0].size(), shot[1].size());
        // Outside the picture every byte is the same. Inside, the camera drawn at an offset in the
        // screen rounds a rare edge differently than in its own texture: at most a level, seldom.
        const Rect picture = shown.screenRect();
        std::size_t differ = 0, first = 0, inside = 0;
        int most = 0, mostInside = 0;
        for (std::size_t i = 0; i < shot[0].size(); i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(shot[0][i + c] - shot[1][i + c]));
            if (worst == 0) continue;
            const float x = static_cast<float>(i / 4 % static_cast<std::size_t>(w)) + 0.5f;
            const float y = static_cast<float>(h - 1 - static_cast<int>(i / 4 / static_cast<std::size_t>(w))) + 0.5f;
            if (picture.Contains(x, y)) {
                ++inside;
                mostInside = std::max(mostInside, worst);
                continue;
            }
            if (differ++ == 0) first = i / 4;
            most = std::max(most, worst);
        }
        EXPECT_EQ(differ, 0u) << "at scale " << scale << ", by up to " << most << ", first at x "
                              << first % static_cast<std::size_t>(w) << " y " << first / static_cast<std::size_t>(w)
                              << " from the top";
        EXPECT_LE(mostInside, 1) << "at scale " << scale;
        EXPECT_LT(static_cast<double>(inside), picture.width * picture.height / 100) << "at scale " << scale;
        if (const char* keep = std::getenv("RAGFALL_REDUCED_SHOT")) Screenshot::SavePng(keep);
    }
}

}  // namespace

TEST_F(UiRenderTest, CamerasLeaveOutTheRowsAnOpaqueBannerOverwritesForTheSamePicture) {
    GLRenderSystem* render = OpenWithCamera();
    if (!render) GTEST_SKIP() << "no GL context here";
    ASSERT_TRUE(render->ok());
    camera->clearFlags = Camera::ClearFlags::Sky;
    // Boxes reaching from the middle of the screen under both strips.
    for (float y : {-6.0f, 6.0f}) {
        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition({0, y, 20});
        box.transform().SetEulerAngles({20, 30, 0});
        box.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(MeshBuilder::Box({4, 6, 4}));
        box.AddComponent<MeshRenderer>().SetMaterial(Material::Create({0.9f, 0.6f, 0.2f, 1}));
    }
    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    auto strip = [&](Vector2 anchor, float height, Color color) {
        auto& s = Element(canvas.transform(), "Strip");
        s.Place(anchor, {0, 0}, {1080, height});
        s.gameObject().AddComponent<Image>().color = color;
    };
    strip({0.5f, 0}, 150, {0.1f, 0.12f, 0.2f, 1});
    strip({0.5f, 1}, 90, {0.2f, 0.1f, 0.1f, 1});
    strip({0.5f, 1}, 30, {1, 1, 1, 0.5f});  // translucent over the top strip: it still hides the scene
    auto& caption = Element(canvas.transform(), "Caption");
    caption.Place({0.5f, 0}, {0, 40}, {600, 80});
    caption.gameObject().AddComponent<Text>().text = "over the banner";
    // A loud frame first, so rows the cut frame wrongly leaves out would show it.
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {1, 0, 1, 1};
    engine.Frame(1 / 60.f);
    camera->clearFlags = Camera::ClearFlags::Sky;
    std::vector<std::uint8_t> shot[2];
    int rows[2] = {};
    for (int cut = 1; cut >= 0; --cut) {
        render->cutUnderUI = cut == 1;
        engine.Frame(1 / 60.f);
        rows[cut] = render->stats().rowsUnderUI;
        ASSERT_TRUE(Screenshot::Read(shot[cut], w, h));
    }
    render->cutUnderUI = true;
    EXPECT_EQ(rows[0], 0);
    EXPECT_GT(rows[1], 0) << "the banner's rows are left out";
    EXPECT_LT(rows[1], h / 2);
    ASSERT_EQ(shot[0].size(), shot[1].size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < shot[0].size(); ++i) differ += shot[0][i] != shot[1][i];
    EXPECT_EQ(differ, 0u) << "the same bytes with and without the rows under the strips";
    // The sky drawn in the camera's own turn instead of ahead of the frame's other work: the same bytes.
    for (int cut = 1; cut >= 0; --cut) {
        render->cutUnderUI = cut == 1;
        render->skyAhead = false;
        engine.Frame(1 / 60.f);
        std::vector<std::uint8_t> inTurn;
        ASSERT_TRUE(Screenshot::Read(inTurn, w, h));
        EXPECT_TRUE(inTurn == shot[cut]) << "the sky drawn in its camera's turn, rows " << (cut ? "cut" : "drawn");
    }
    render->skyAhead = true;
    render->cutUnderUI = true;
}
