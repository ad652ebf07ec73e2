// A point behind a UI rectangle: whatever it stands on changes (the screen, a rectangle or canvas
// above, the camera, its own transform), the next frame puts it where a placement made afresh puts it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenAnchor.h"

using namespace engine;

namespace {

// Each case changes one kind of input and is not undone, so later cases run on top of earlier
// ones: the camera moves while the screen is still 720x1600 and the panel still scaled to a half.
// The position the frame gives must equal the one a direct Place() works out from the same state.
TEST(UiScreenAnchorTest, FollowsEveryChangeOfWhatItStandsOn) {
    Engine e;
    GameObject& camObject = GameObject::Create("Camera");
    camObject.SetTag("MainCamera");
    Camera& cam = camObject.AddComponent<Camera>();
    Canvas& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    RectTransform& panel = RectTransform::Of(GameObject::Create("Panel", &canvas.transform()));
    panel.Stretch();
    RectTransform& item = RectTransform::Of(GameObject::Create("Item", &panel.transform()));
    item.Place({0.25f, 0.75f}, {0, 0}, {200, 200});
    GameObject& model = GameObject::Create("Model");
    ScreenAnchor& anchor = model.AddComponent<ScreenAnchor>();
    anchor.rect = &item;
    // Gives the model its first placement, which the first case then reads as its starting point.
    e.Frame(1 / 60.0f);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"screen size", [] { Screen::SetSize(720, 1600); }},
        {"a rectangle above", [&] { panel.anchoredPosition = {120, -40}; }},
        {"its own rectangle", [&] { item.sizeDelta = {300, 100}; item.pivot = {0, 1}; }},
        {"a transform above", [&] { panel.transform().SetLocalScale({0.5f, 0.5f, 1}); }},
        {"a pressed look above", [&] { panel.transientScale = 0.8f; }},
        {"the canvas", [&] { canvas.matchWidthOrHeight = 1; }},
        {"the camera's place", [&] { camObject.transform().SetPosition({1, 2, -3}); }},
        {"the camera's lens", [&] { cam.fieldOfView = 35; }},
        {"the distance", [&] { anchor.distance = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 before = model.transform().position();
        c.change();
        e.Frame(1 / 60.0f);
        const Vector3 placed = model.transform().position();
        // Without this a case with no effect would pass, since a stale position and a fresh one
        // would then be the same.
        EXPECT_GT(glm::distance(placed, before), 1e-3f) << "the change moves the point";
        // Nothing has changed since the frame, so the fresh placement must give the very same
        // floats; the comparisons below have no tolerance.
        anchor.Place();
        EXPECT_EQ(model.transform().position(), placed);
        EXPECT_EQ(model.transform().rotation(), camObject.transform().rotation());
    }
    // Moved by someone else, it goes back.
    const Vector3 placed = model.transform().position();
    // No input of the placement differs here, only the model's own transform, so watching the
    // inputs alone would not catch it.
    model.transform().SetPosition({9, 9, 9});
    e.Frame(1 / 60.0f);
    EXPECT_EQ(model.transform().position(), placed);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
