// Buttons: click on release over the button, disabled and pressed looks, sprite swap, groups.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISprites.h"

using namespace engine;

namespace {

// Each test gets one button on a canvas of the reference size, where one canvas unit is one pixel.
// Input is injected and takes effect in the frames run afterwards, so every expectation about a
// press comes after RunFrames, while direct calls such as Click() are checked at once.
class UiButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
        GameObject& o = GameObject::Create("Button", &canvas.transform());
        // The button covers x 100 to 300 and y 100 to 200, which puts the press point `at` (200,
        // 150) exactly in its centre. It therefore stays under the pointer while it shrinks.
        RectTransform::Of(o).Place({0, 0}, {100, 100}, {200, 100});
        image = &o.AddComponent<Image>();
        button = &o.AddComponent<Button>();
        // The listener holds this fixture's pointer. That works because the engine and its objects
        // are members and end with the fixture.
        button->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Engine e;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    const Vector2 at{200, 150};
};

TEST_F(UiButtonTest, PressedLookWhileHeldAndOneClickOnRelease) {
    e.Frame(1 / 60.f);
    EXPECT_EQ(image->tint, button->normalColor);
    Input::InjectPointerDown(at);
    e.RunFrames(3);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->pressedColor);
    EXPECT_LT(button->GetComponent<RectTransform>()->screenRect().width, 200);  // shrinks while held
    EXPECT_EQ(clicks, 0);  // a click needs the release
    Input::InjectPointerUp(at);
    e.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint, button->normalColor);
    // A tolerance is used because the width has been scaled down and back, while the tints above
    // are assigned colours and compare exactly.
    EXPECT_NEAR(button->GetComponent<RectTransform>()->screenRect().width, 200, 1e-3f);
}

TEST_F(UiButtonTest, ANonInteractableButtonLooksDisabledAndDoesNotClick) {
    button->interactable = false;
    Input::InjectTap(at);
    e.RunFrames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->tint, button->disabledColor);
    // Calling Click() directly has to respect the flag too, not just the pointer path.
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0) == false);  // still the UI's press

    // The same button must work again without being rebuilt, so the count goes from 0 to 1 here.
    button->interactable = true;
    Input::InjectTap(at);
    e.RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, BecomingNonInteractableWhileHeldCancelsTheClick) {
    Input::InjectPointerDown(at);
    e.RunFrames(2);
    button->interactable = false;
    // This frame lets the button notice the change while the pointer is still down. The later
    // release is over the button and would otherwise count as a click.
    e.RunFrames(1);
    Input::InjectPointerUp(at);
    e.RunFrames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, ACanvasGroupThatIsNotInteractableDisablesTheButtonsBelow) {
    // The group sits on the canvas object, the button's parent, and the button's own flag stays
    // true. IsInteractable() must therefore look up the hierarchy, and it does so without waiting
    // for a frame.
    button->transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Input::InjectTap(at);
    e.RunFrames(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, SpriteSwapShowsThePressedSpriteAndPutsTheOwnBack) {
    SpritePtr own = UISprites::RoundedRect(20), pressed = UISprites::Disc();
    // The image's own sprite is set before the press, because that is the one which must return on
    // release.
    image->sprite = own;
    button->transition = Button::Transition::SpriteSwap;
    button->pressedSprite = pressed;
    Input::InjectPointerDown(at);
    e.RunFrames(2);
    EXPECT_EQ(image->sprite, pressed);
    // In this mode the sprite alone shows the state, so the tint stays white instead of taking
    // pressedColor.
    EXPECT_EQ(image->tint, (Color{1, 1, 1, 1}));
    Input::InjectPointerUp(at);
    e.RunFrames(2);
    EXPECT_EQ(image->sprite, own);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ListenersCanBeRemovedAndClonesStartWithoutThem) {
    int other = 0;
    int id = button->onClick.AddListener([&] { ++other; });
    button->Click();
    button->onClick.RemoveListener(id);
    // The fixture's listener hears both clicks and the second listener only the one before its
    // removal, giving 2 and 1.
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
    // The fixture's listener is still attached to the source at this point, so a count of zero
    // shows that cloning leaves listeners behind. A copied one would add to this test's clicks.
    GameObject& copy = Instantiate(button->gameObject(), button->transform().parent());
    EXPECT_EQ(copy.GetComponent<Button>()->onClick.listenerCount(), 0u);
}

}  // namespace
