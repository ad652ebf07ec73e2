// Pointer routing: UI elements take presses first (topmost first), the game gets the rest,
// inactive or disabled elements and pass-through labels take nothing.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Records what the game's view of the pointer shows each frame.
struct GameView {
    // Read() adds the bool results as 0 or 1, so these count frames. A press or release that
    // stayed visible for two frames would be counted twice.
    int downs = 0, ups = 0, heldFrames = 0;
    void Read() {
        downs += Input::GetMouseButtonDown(0);
        ups += Input::GetMouseButtonUp(0);
        heldFrames += Input::GetMouseButton(0);
    }
};

// Presses are injected at screen positions, frames are run, and two sides are compared: the click
// counters of the buttons and what GameView saw through Input. A press belongs to one of them, so
// the tests check that the other side stayed at zero.
class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // `clicks` is kept by the listener as a pointer, so the caller's counter has to exist for as
    // long as the button can be pressed. The Image gives the button a surface to hit, as the cases
    // below that disable it show.
    Button& MakeButton(Transform& parent, Vector2 pos, Vector2 size, int* clicks) {
        GameObject& o = GameObject::Create("Button", &parent);
        RectTransform::Of(o).Place({0, 0}, pos, size);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Frames(int n) {
        // The game's view is read after every single frame, because down and up are momentary and
        // would be missed if it were read once after several frames.
        for (int i = 0; i < n; ++i) {
            e.Frame(1 / 60.f);
            game.Read();
        }
    }
    // A full press and release at `p`, with a frame held between.
    void Tap(Vector2 p) {
        Input::InjectPointerDown(p);
        Frames(2);
        Input::InjectPointerUp(p);
        Frames(2);
    }

    Engine e;
    Canvas* canvas = nullptr;
    GameView game;
};

TEST_F(UiPointerTest, AButtonTakesItsPressAndTheGameNeverSeesIt) {
    int clicks = 0;
    MakeButton(canvas->transform(), {100, 100}, {200, 100}, &clicks);
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game.downs, 0);
    EXPECT_EQ(game.heldFrames, 0);
    EXPECT_EQ(game.ups, 0);

    // The same fixture serves for contrast: this tap shows that the zeros above come from the
    // routing and not from a GameView that records nothing.
    Tap({700, 700});  // empty screen: the game's
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game.downs, 1);
    EXPECT_EQ(game.ups, 1);
    EXPECT_GE(game.heldFrames, 1);
}

TEST_F(UiPointerTest, InactiveDisabledAndPassThroughElementsTakeNothing) {
    // Each case breaks one condition for taking a press and leaves the others intact. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(Button&);
    } cases[] = {
        {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }},
        {"parent inactive", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
        {"image disabled", [](Button& b) { b.GetComponent<Image>()->SetEnabled(false); }},
        {"not a raycast target", [](Button& b) { b.GetComponent<Image>()->raycastTarget = false; }},
        {"group lets presses through", [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }},
        {"canvas disabled", [](Button&) { FindObjectOfType<Canvas>()->SetEnabled(false); }},
    };
    for (const Case& k : cases) {
        // Every case gets its own panel, so that whatever `spoil` changes on the button or its
        // parent goes away with it.
        GameObject& panel = GameObject::Create("Panel", &canvas->transform());
        RectTransform::Of(panel).Stretch();
        int clicks = 0;
        Button& b = MakeButton(panel.transform(), {100, 100}, {200, 100}, &clicks);
        k.spoil(b);
        // Counts from the previous case are cleared, so exactly one press is expected each time.
        game = {};
        Tap({200, 150});
        EXPECT_EQ(clicks, 0) << k.what;
        EXPECT_EQ(game.downs, 1) << k.what;
        Destroy(panel);
        // Undoes the canvas case, the one change that is not removed along with the panel.
        canvas->SetEnabled(true);
        // Gives the destruction a frame to take effect before the next case puts a button in the
        // same place.
        Frames(1);
    }
}

TEST_F(UiPointerTest, TheTopmostElementTakesThePress) {
    int under = 0, over = 0, otherCanvas = 0;
    MakeButton(canvas->transform(), {100, 100}, {300, 300}, &under);
    MakeButton(canvas->transform(), {150, 150}, {100, 100}, &over);  // later sibling: drawn on top
    // (200, 200) lies in both buttons, the small one covering 150 to 250 on each axis. Only the
    // upper one may click, so a press is not passed on to what lies beneath.
    Tap({200, 200});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap({120, 120});  // only the lower one there
    EXPECT_EQ(under, 1);

    // A canvas of higher sorting order is on top even though it came later in no particular order.
    auto& top = GameObject::Create("Top").AddComponent<Canvas>();
    top.sortingOrder = 5;
    MakeButton(top.transform(), {100, 100}, {300, 300}, &otherCanvas);
    // The first canvas is raised too but stays below 5, so the comparison is between two orders
    // that were both set.
    canvas->sortingOrder = 1;
    // All three buttons cover this point. `over` stays at 1 from the earlier tap.
    Tap({200, 200});
    EXPECT_EQ(otherCanvas, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(UiPointerTest, AReleaseOffTheButtonDoesNotClickAndTheDragStaysWithTheUI) {
    int clicks = 0;
    MakeButton(canvas->transform(), {100, 100}, {200, 100}, &clicks);
    Input::InjectPointerDown({200, 150});
    Frames(1);
    // The pointer leaves the button while pressed and ends over empty screen. The press was taken
    // by the UI, so neither the drag nor the release may turn up in the game.
    Input::InjectPointerMove({800, 800});
    Frames(1);
    Input::InjectPointerUp({800, 800});
    Frames(2);
    EXPECT_EQ(clicks, 0);
    // The counts cannot be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(game.downs + game.heldFrames + game.ups, 0);
}

TEST_F(UiPointerTest, LabelsLetPressesThroughUnlessAskedAndBlockingImagesStopThem) {
    GameObject& label = GameObject::Create("Label", &canvas->transform());
    RectTransform::Of(label).Place({0, 0}, {0, 0}, {500, 500});
    auto& text = label.AddComponent<Text>();
    text.text = "Tap anywhere";
    Tap({100, 100});
    // Text is not a raycast target unless told to be, so this press goes through to the game.
    EXPECT_EQ(game.downs, 1);
    text.raycastTarget = true;
    Tap({100, 100});
    // Still 1 from the first tap: the second one was stopped by the label.
    EXPECT_EQ(game.downs, 1);  // a label that is a target blocks, even without a handler
}

TEST_F(UiPointerTest, AMaskClipsWhatCanBePressed) {
    GameObject& view = GameObject::Create("View", &canvas->transform());
    RectTransform::Of(view).Place({0, 0}, {0, 0}, {300, 300});
    view.AddComponent<RectMask>();
    int clicks = 0;
    // The button spans x 200 to 500 and the view ends at 300. The point 250 is in both, while 450
    // is on the button but outside the view.
    MakeButton(view.transform(), {200, 0}, {300, 100}, &clicks);  // half outside the view
    Tap({250, 50});
    EXPECT_EQ(clicks, 1);
    Tap({450, 50});  // the clipped half
    EXPECT_EQ(clicks, 1);
    // Of the two taps only the clipped one reached the game, so a clipped part acts like empty
    // screen.
    EXPECT_EQ(game.downs, 1);
}

TEST_F(UiPointerTest, RaycastFindsWhatAPressWouldHitHeadless) {
    int clicks = 0;
    Button& b = MakeButton(canvas->transform(), {100, 100}, {200, 100}, &clicks);
    UISystem* ui = UISystem::Find();
    ASSERT_NE(ui, nullptr);
    // Raycast gives back the graphic that was hit, here the button's Image, and not the Button. No
    // frame has run, so it works from the current layout.
    EXPECT_EQ(ui->Raycast(b.GetComponent<RectTransform>()->screenCenter()), b.GetComponent<Image>());
    EXPECT_EQ(ui->Raycast({900, 900}), nullptr);
    b.gameObject().SetActive(false);
    // The point is the button's centre, where the first call found it, so only the deactivation
    // can account for the null.
    EXPECT_EQ(ui->Raycast({200, 150}), nullptr);
}

}  // namespace
