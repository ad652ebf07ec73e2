// Input: frame edges of presses, injected input, SDL mouse, finger and key events, claims.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// Every test gets a fresh Engine, feeds it raw SDL events or injected input, runs a frame and then
// asks the static Input queries. Screen's size and scale are static and outlive the fixture, so
// TearDown puts them back for the tests that follow.
class InputTest : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::SetDpiScale(1);
    }
    // The three answers for one button or key, compared as a whole: a press in its first frame is
    // {true, true, false}, a later held frame {false, true, false} and the release frame {false,
    // false, true}.
    struct Edges {
        bool down, held, up;
        bool operator==(const Edges&) const = default;
    };
    static Edges Mouse() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
    static Edges Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

    // SDL gives finger positions as fractions of the window, from 0 to 1, with y growing downwards
    // from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        return ev;
    }
    // Here x and y are window points from the top left, not fractions as for fingers. The field
    // which names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.which = which;
        ev.button.x = x;
        ev.button.y = y;
        return ev;
    }

    Engine e;
};

TEST_F(InputTest, APressIsDownHeldAndUpInSeparateFramesEvenWhenTapped) {
    // Press and release are both queued before the first frame, yet the release has to wait for
    // the second one; if both took effect at once, the held state would never be seen.
    Input::InjectTap({10, 20});
    e.Frame(1 / 60.f);
    EXPECT_EQ(Mouse(), (Edges{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    e.Frame(1 / 60.f);
    EXPECT_EQ(Mouse(), (Edges{false, false, true}));
    e.Frame(1 / 60.f);
    EXPECT_EQ(Mouse(), (Edges{false, false, false}));

    Input::InjectKeyPress(KeyCode::Space);
    e.Frame(1 / 60.f);
    EXPECT_EQ(Key(KeyCode::Space), (Edges{true, true, false}));
    e.Frame(1 / 60.f);
    EXPECT_EQ(Key(KeyCode::Space), (Edges{false, false, true}));
    EXPECT_EQ(Key(KeyCode::W), (Edges{false, false, false}));
}

TEST_F(InputTest, FingerEventsBecomeTouchesWithPhasesAndThePrimaryPointer) {
    Input* in = Input::Find();
    Screen::SetSize(500, 1000);
    // On the 500x1000 screen x is 0.5 * 500 = 250 and y is (1 - 0.25) * 1000 = 750. SDL's finger
    // ID 77 is reported as the small ID 0.
    in->HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    e.Frame(1 / 60.f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(250, 750));  // origin bottom-left
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // x goes from 250 to 0.6 * 500 = 300, which gives the delta of 50; y stays the same.
    in->HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f));
    in->HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
    e.Frame(1 / 60.f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(50, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the first finger stays the primary pointer
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 750));

    // An ended touch stays in the list for the frame that reports its end and is gone in the next.
    // Index 0 then means the second finger, which has not moved since it landed and so is
    // Stationary.
    in->HandleEvent(Finger(SDL_FINGERUP, 77, 0.6f, 0.25f));
    e.Frame(1 / 60.f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    e.Frame(1 / 60.f);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, MouseEventsUseWindowPointsAndIgnoreTheCopiesSdlMakesOfFingers) {
    Input* in = Input::Find();
    Screen::SetSize(1080, 1920);
    Screen::SetDpiScale(2);  // a high-DPI window of 540x960 points
    // The copy carries the same button and place as the real click below, so only its mouse ID can
    // make the difference.
    in->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60, SDL_TOUCH_MOUSEID));
    e.Frame(1 / 60.f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    in->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60));
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Points become pixels first, 100 * 2 = 200 and 60 * 2 = 120, and then y is flipped to count
    // from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 1920 - 120));
    EXPECT_EQ(Input::touchCount(), 0);  // the mouse is no touch
    in->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 60));
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, KeyEventsIgnoreRepeatsAndFocusLossReleasesEverything) {
    Input* in = Input::Find();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    in->HandleEvent(key);
    Input::InjectPointerDown({5, 5});
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // The same event is sent again with only the repeat flag set: the key has to stay held without
    // a second down edge.
    key.key.repeat = 1;
    in->HandleEvent(key);
    e.Frame(1 / 60.f);
    EXPECT_EQ(Key(KeyCode::A), (Edges{false, true, false}));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or button-up event is sent here, so both releases checked below come from the
    // focus event alone, and they arrive as ordinary up edges.
    in->HandleEvent(focus);
    e.Frame(1 / 60.f);
    EXPECT_EQ(Key(KeyCode::A), (Edges{false, false, true}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, AClaimedPointerIsHiddenAndAFreeFingerIsTheGamesPrimary) {
    Input* in = Input::Find();
    // Finger 0 lands on the UI (claimed at the start of its frame, as the UI system does).
    Input::InjectPointerDown({10, 10}, 0);
    // Takes in the queued press before the frame runs, so that finger 0 is already down when it is
    // claimed and the game's first look at it finds nothing.
    in->ProcessFrame();
    in->Claim(0);
    e.Frame(1 / 60.f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Finger 1 lands on the world while finger 0 still holds the UI.
    Input::InjectPointerDown({70, 70}, 1);
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(70, 70));
    ASSERT_EQ(Input::touchCount(), 1);
    // The claimed finger is left out of the list, but the other one keeps its own ID: index 0
    // holds finger 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Finger 0 leaves while finger 1 is still down, so the game's button has to stay held until
    // finger 1 lifts.
    Input::InjectPointerUp({10, 10}, 0);
    e.Frame(1 / 60.f);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));  // the claimed finger's release is not the game's
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerUp({70, 70}, 1);
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, APressNobodyAskedAboutInItsFrameIsStillReleasedForTheGame) {
    Input::InjectPointerDown({5, 5});
    e.Frame(1 / 60.f);  // nobody reads the pointer in this frame
    // No query runs between these two frames, so the press cannot depend on its down edge having
    // been read: it must still be held here and give an up edge later.
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerUp({5, 5});
    e.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
