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

    Window window;  // outlives the engine, whose renderer frees GL objects in it
    Engine engine;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
};

TEST_F(UiRenderTest, WidgetsAndTextAppearWhereTheyAreLaidOut) {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no GL context here";
    auto& render = engine.AddSystem<GLRenderSystem>();
    ASSERT_TRUE(render.ok());
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();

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

}  // namespace
