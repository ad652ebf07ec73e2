#pragma once
// What the player does, frame by frame: the primary pointer (mouse button or first finger), touches,
// keys and the gamepad stick. Fed from the window's SDL events, or injected (headless runs, tests and
// the autoplay bot, which so acts only through inputs a player has). Read through the static facade:
//   if (Input::GetMouseButtonDown(0)) Aim(Input::mousePosition());
//
// Events are handled at the start of the frame. A press and its release never land in the same
// frame: the release (and everything after it) waits for the next frame, so every press is seen
// down, held and up. Pointers that the UI takes (Claim) are hidden from the game's view until they
// are released; the UI itself reads the raw events of the frame.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

union SDL_Event;

namespace engine {

class Window;
class Gamepad;

class Input : public System {
public:
    static constexpr int kMousePointer = -1;

    // Injected input only (headless).
    Input();
    // Also listens to the window's SDL events and opens gamepads.
    explicit Input(Window& window);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current engine's input, added (headless) on first use; nullptr when no engine runs.
    static Input* Find();
    // Starts listening to a window's SDL events (and opens gamepads), if it does not yet.
    void Listen(Window& window);

    void BeginFrame() override;
    // Handles this frame's events if that has not happened yet (the UI calls it before routing).
    void ProcessFrame();
    // One SDL event; the window listener calls it, tests may too.
    void HandleEvent(const SDL_Event& e);

    // ---- The game's view: pointers taken by the UI do not show here.
    // button 0 is the primary pointer: the left mouse button or the first finger down.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer's position in screen pixels (origin bottom-left), else where the mouse was.
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch for an index out of range
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Left stick of the gamepad (or the injected stick), -1..1 with y up; zero inside its dead zone.
    static Vector2 gamepadStick();
    static bool gamepadConnected();

    // ---- The UI's view.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    // Hides the pointer from the game until it is released (the UI took its press).
    void Claim(int pointerId);
    bool IsClaimed(int pointerId) const;
    // Position of a pointer that is down, else false.
    bool PointerPosition(int pointerId, Vector2& position) const;

    // ---- Injected input, handled at the start of the next frame. Positions in screen pixels.
    static void InjectPointerDown(const Vector2& position, int pointerId = 0);
    static void InjectPointerMove(const Vector2& position, int pointerId = 0);
    static void InjectPointerUp(const Vector2& position, int pointerId = 0);
    // Down at once and up a frame later.
    static void InjectTap(const Vector2& position, int pointerId = 0);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectKeyPress(KeyCode key);  // down, and up a frame later
    // Replaces the gamepad's stick until set back to zero.
    static void InjectStick(const Vector2& stick);

    // Forgets every pointer, key and pending event (a test's fresh start).
    void Reset();

private:
    enum class Kind { Pointer, Hover, MouseButton, Key, CancelAll };
    struct Raw {
        Kind kind;
        PointerEvent pointer;
        int button = 0;  // MouseButton
        KeyCode key = KeyCode::None;
        bool down = false;  // MouseButton, Key
    };
    struct Pointer {
        int id = 0;
        Vector2 position{0}, previous{0};
        bool held = false, downNow = false, upNow = false, canceled = false, claimed = false;
        std::uint64_t order = 0;  // when it went down
    };
    struct Key {
        bool held = false, downNow = false, upNow = false;
    };

    void Queue(const Raw& r) { pending_.push_back(r); }
    void StartFrame();
    // False when the event must wait for the next frame.
    bool Apply(const Raw& r);
    void ResolveGameView();
    const Pointer* GamePrimary();
    int FingerSlot(std::int64_t sdlFinger, bool create);

    Window* window_ = nullptr;
    int listener_ = 0;
    std::unique_ptr<Gamepad> gamepad_;
    bool ownsControllers_ = false;

    std::vector<Raw> pending_;
    std::vector<PointerEvent> frameEvents_;
    std::map<int, Pointer> pointers_;
    std::map<int, Key> keys_;
    bool mouseButtons_[3][3] = {};  // [button][held, down, up] for buttons 1 and 2
    std::map<std::int64_t, int> fingers_;
    Vector2 mouse_{0};
    Vector2 injectedStick_{0};
    std::uint64_t nextOrder_ = 1;
    long processedFrame_ = -1;
    long resolvedFrame_ = -1;
    int gamePrimary_ = 0;
    bool hasGamePrimary_ = false;
    std::vector<Touch> gameTouches_;
};

}  // namespace engine
