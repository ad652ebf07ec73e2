// The floating joystick: appears where pressed, reports direction, dead zone, keys, release.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"

using namespace engine;

namespace {

// The tests feed pointer, key and gamepad input to one stick and read its direction back.
// Positions are in screen pixels, whereas the stick was sized in canvas units, so the canvas scale
// of 0.5 enters into every offset.
class UiJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);  // canvas scale 0.5: a 300-unit stick is 150 px, radius 75 px
        auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
        stick = &Joystick::Create(canvas.transform(), 300);
        // One frame runs before each test so that the stick starts from its settled, hidden state.
        e.Frame(1 / 60.f);
    }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Engine e;
    Joystick* stick = nullptr;
    // 300 units * 0.5 scale / 2 = 75 px, the finger travel that gives full deflection.
    const float radius = 75;
};

TEST_F(UiJoystickTest, AppearsWhereTheFingerGoesDownAndFollowsIt) {
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
    const Vector2 at{150, 300};
    Input::InjectPointerDown(at);
    e.Frame(1 / 60.f);
    ASSERT_TRUE(stick->background->gameObject().activeInHierarchy());
    Vector2 centre = stick->background->screenCenter();
    EXPECT_NEAR(centre.x, at.x, 1e-2f);
    EXPECT_NEAR(centre.y, at.y, 1e-2f);
    // The ring is centred on the press, so the finger has no offset yet.
    EXPECT_EQ(stick->Direction(), Vector2(0));

    struct Case {
        Vector2 offset, want;
    } cases[] = {
        {{radius, 0}, {1, 0}},
        {{0, -radius / 2}, {0, -0.5f}},
        {{3 * radius, 0}, {1, 0}},            // beyond the rim: clamped
        {{radius * 0.05f, 0}, {0, 0}},        // inside the dead zone
        {{-radius * 0.6f, radius * 0.6f}, {-0.6f, 0.6f}},
    };
    // Offsets count from the press point and not from the previous case. Half the radius gives
    // exactly 0.5, so values outside the dead zone are not rescaled. The diagonal has length 0.85,
    // inside the rim, and passes unchanged.
    for (const Case& k : cases) {
        Input::InjectPointerMove(at + k.offset);
        e.Frame(1 / 60.f);
        EXPECT_NEAR(stick->Horizontal(), k.want.x, 1e-3f) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(stick->Vertical(), k.want.y, 1e-3f) << k.offset.x << "," << k.offset.y;
    }
    // The handle stays within the ring.
    Vector2 handle = stick->handle->screenCenter();
    // The tolerance allows for float rounding in the layout.
    EXPECT_LE(glm::length(handle - at), radius + 1e-2f);
    EXPECT_FALSE(Input::GetMouseButton(0));  // the stick's finger is not the game's

    Input::InjectPointerUp(at);
    // Letting go has to clear the direction as well as hide the ring, otherwise the last value
    // would keep steering.
    e.RunFrames(2);
    EXPECT_EQ(stick->Direction(), Vector2(0));
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
}

TEST_F(UiJoystickTest, KeysAndTheGamepadSteerWhileNoFingerHoldsIt) {
    Input::InjectKeyDown(KeyCode::D);
    Input::InjectKeyDown(KeyCode::UpArrow);
    e.Frame(1 / 60.f);
    Vector2 d = stick->Direction();
    // Two keys together would give (1, 1) with length 1.41. The result is brought back to length
    // 1, about 0.707 on each axis, so diagonals are no faster than straight moves.
    EXPECT_NEAR(glm::length(d), 1, 1e-4f);
    EXPECT_GT(d.x, 0.7f);
    EXPECT_GT(d.y, 0.7f);
    Input::InjectKeyUp(KeyCode::D);
    Input::InjectKeyUp(KeyCode::UpArrow);
    e.RunFrames(2);
    EXPECT_EQ(stick->Direction(), Vector2(0));
    // Half deflection is reported as it is, so only key input ends up at full length here.
    Input::InjectStick({-0.5f, 0});
    e.Frame(1 / 60.f);
    EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-5f);
    Input::InjectStick({0.05f, 0});  // inside the dead zone
    // No frame runs after the injection, so Direction() has to work from the current stick value
    // and not from one stored in the last frame.
    EXPECT_EQ(stick->Direction(), Vector2(0));
}

TEST_F(UiJoystickTest, ADisabledStickReportsNothingAndLetsPressesThrough) {
    // Both a key and a press are tried, since a disabled stick must ignore either source.
    stick->SetEnabled(false);
    Input::InjectKeyDown(KeyCode::A);
    Input::InjectPointerDown({150, 300});
    e.Frame(1 / 60.f);
    EXPECT_EQ(stick->Direction(), Vector2(0));
    // The press lands where the stick would have taken it, so the game seeing it shows that the
    // stick no longer claims the screen.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
}

TEST_F(UiJoystickTest, DisablingItWhileHeldReleasesIt) {
    Input::InjectPointerDown({150, 300});
    e.Frame(1 / 60.f);
    // 150 px to the right is twice the radius, so the value is clamped to 1 before the stick is
    // disabled.
    Input::InjectPointerMove({300, 300});
    e.Frame(1 / 60.f);
    EXPECT_GT(stick->Horizontal(), 0.9f);
    stick->SetEnabled(false);
    // Enabled again at once, with no frame between and the finger still down. The hold must have
    // been dropped by the disabling itself, or the old direction would come back here.
    stick->SetEnabled(true);
    EXPECT_EQ(stick->Direction(), Vector2(0));
    EXPECT_FALSE(stick->isHeld());
}

}  // namespace
