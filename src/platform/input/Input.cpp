/*
 * Turns SDL events and injected input into per-frame state that the game and the UI poll. Pointer,
 * key and button events are queued first; ProcessFrame, run once per engine frame by whoever calls
 * it first, clears the one-frame flags and applies the queue in order until an event has to wait.
 * From the resulting pointers ResolveGameView picks the primary pointer and builds the touch list,
 * leaving out those the UI has claimed. The static queries bring the frame up to date before they
 * read, so they do not depend on BeginFrame having run.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Gamepad.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace engine {

// HandleEvent casts SDL key codes straight to KeyCode, so the values must match; a difference in
// one of these keys stops the build.
static_assert(static_cast<int>(KeyCode::A) == SDLK_a && static_cast<int>(KeyCode::Z) == SDLK_z);
static_assert(static_cast<int>(KeyCode::Alpha9) == SDLK_9 && static_cast<int>(KeyCode::Space) == SDLK_SPACE);
static_assert(static_cast<int>(KeyCode::Return) == SDLK_RETURN && static_cast<int>(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int>(KeyCode::F1) == SDLK_F1 && static_cast<int>(KeyCode::F12) == SDLK_F12);
static_assert(static_cast<int>(KeyCode::UpArrow) == SDLK_UP && static_cast<int>(KeyCode::DownArrow) == SDLK_DOWN);
static_assert(static_cast<int>(KeyCode::LeftArrow) == SDLK_LEFT && static_cast<int>(KeyCode::RightArrow) == SDLK_RIGHT);
static_assert(static_cast<int>(KeyCode::LeftShift) == SDLK_LSHIFT && static_cast<int>(KeyCode::LeftControl) == SDLK_LCTRL);

namespace {

// The gamepad buttons that navigate the panels: A confirms, B goes back, the d-pad moves.
KeyCode GamepadKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::GamepadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::GamepadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::GamepadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::GamepadRight;
        // HandleEvent drops None, so other buttons never reach the queue.
        default: return KeyCode::None;
    }
}

}  // namespace

// Room for ten fingers: the game view's touches are listed each frame without growing the list.
Input::Input() { gameTouches_.reserve(10); }

Input::Input(Window& window) : Input() { Listen(window); }

void Input::Listen(Window& window) {
    // The first window stays for the life of this object; later calls change nothing.
    if (window_) return;
    window_ = &window;
    gamepad_ = std::make_unique<Gamepad>();
    // Gamepad and listener are in place before the subsystem starts, because SDL announces
    // controllers that are already plugged in as added events, and HandleEvent passes those to
    // gamepad_.
    listener_ = window.AddEventListener([this](const SDL_Event& e) { HandleEvent(e); });
    // Remembers whether the subsystem was started here, so that the destructor does not quit one
    // it did not start. A failure costs only the gamepad; the other input goes on.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsControllers_ = true;
        else
            Log::Warn("Input: no gamepad support (", SDL_GetError(), ")");
    }
}

Input::~Input() {
    // The listener captures this, so it must be gone before the members are; the window has to be
    // alive still. The controller is then closed before its subsystem quits.
    if (window_) window_->RemoveEventListener(listener_);
    gamepad_.reset();
    if (ownsControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Input* Input::Find() {
    if (!Engine::Exists()) return nullptr;
    Engine& e = Engine::Current();
    if (Input* i = e.GetSystem<Input>()) return i;
    // Added without a window, so no SDL listener is set until Listen is called.
    return &e.AddSystem<Input>();
}

// ---------------------------------------------------------------- SDL events

int Input::FingerSlot(std::int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    // A move or release of a finger with no slot, such as one forgotten on focus loss. HandleEvent
    // must drop the -1, which is also the value of kMousePointer.
    if (!create) return -1;
    // The smallest id no finger uses, like phones number their touches.
    int slot = 0;
    // With slots 0 and 2 in use, 0 is found taken, 1 is not, and the new finger gets 1.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (auto& [f, s] : fingers_)
            if (s == slot) taken = true;
        // Leaving here skips the ++slot, which would step past the free number.
        if (!taken) break;
    }
    fingers_[sdlFinger] = slot;
    return slot;
}

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = Screen::FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Hover only updates mouse_, so the position is current for the right and middle
            // buttons too, which carry none themselves.
            Queue({Kind::Hover, {kMousePointer, PointerAction::Move, p}});
            if (e.button.button == SDL_BUTTON_LEFT)
                Queue({Kind::Pointer, {kMousePointer, down ? PointerAction::Down : PointerAction::Up, p}});
            else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE)
                Queue({Kind::MouseButton, {}, e.button.button == SDL_BUTTON_RIGHT ? 1 : 2, KeyCode::None, down});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vector2 p = Screen::FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Queue({Kind::Hover, {kMousePointer, PointerAction::Move, p}});
            // Without the left button there is no held pointer to move, only the hover position.
            if (e.motion.state & SDL_BUTTON_LMASK) Queue({Kind::Pointer, {kMousePointer, PointerAction::Move, p}});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            Vector2 p = Screen::FromNormalized(e.tfinger.x, e.tfinger.y);
            PointerAction a = e.type == SDL_FINGERDOWN   ? PointerAction::Down
                              : e.type == SDL_FINGERUP ? PointerAction::Up
                                                       : PointerAction::Move;
            Queue({Kind::Pointer, {slot, a, p}});
            // The slot is free at once although the release is still queued. If a new finger takes
            // it, its press waits in Apply until the old pointer has been erased.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            Queue({Kind::Key, {}, 0, static_cast<KeyCode>(e.key.keysym.sym), e.type == SDL_KEYDOWN});
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Buttons travel as keys, so they share the keyboard's one-frame flags and waiting
            // rules.
            const KeyCode key = GamepadKey(e.cbutton.button);
            if (key != KeyCode::None)
                Queue({Kind::Key, {}, 0, key, e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Connections act at once instead of going through the queue. The which field is a
            // device index here and an instance id in the removed event.
            if (gamepad_) gamepad_->Added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad_) gamepad_->Removed(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has focus never arrive.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Queue({Kind::CancelAll, {}});
                // Cleared right away while the cancel waits in the queue: later motion of a finger
                // that is still down finds no slot and is dropped.
                fingers_.clear();
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- frame

void Input::BeginFrame() { ProcessFrame(); }

void Input::StartFrame() {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // A released pointer stays in the map for the rest of its last frame, so that its position
        // and flags can be read, and goes here.
        if (it->second.upNow || it->second.canceled) {
            it = pointers_.erase(it);
            continue;
        }
        it->second.downNow = false;
        // Set once per frame, so several moves add up to one delta: from 10 to 13 to 18 gives 8.
        it->second.previous = it->second.position;
        ++it;
    }
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->second.upNow && !it->second.held) {
            it = keys_.erase(it);
            continue;
        }
        it->second.downNow = it->second.upNow = false;
        ++it;
    }
    for (auto& b : mouseButtons_) b[1] = b[2] = false;
    frameEvents_.clear();
}

// What makes an event wait is a flag or a released pointer that StartFrame clears, so the event
// goes through when it is offered again next frame. A key's down and up queued together give
// downNow in one frame and upNow in the next. Events with nothing to change, such as the release
// of a key that is not held, return true and are used up.
bool Input::Apply(const Raw& r) {
    switch (r.kind) {
        case Kind::Hover:
            mouse_ = r.pointer.position;
            return true;
        case Kind::MouseButton: {
            // HandleEvent sends 1 or 2; the clamp keeps other numbers inside the array.
            bool* b = mouseButtons_[std::clamp(r.button, 0, 2)];
            if (r.down) {
                if (b[2]) return false;
                if (!b[0]) b[1] = true;
                b[0] = true;
            } else if (b[0]) {
                if (b[1]) return false;
                b[0] = false;
                b[2] = true;
            }
            return true;
        }
        case Kind::Key: {
            Key& k = keys_[static_cast<int>(r.key)];
            if (r.down) {
                if (k.upNow) return false;
                if (!k.held) k.downNow = true;
                k.held = true;
            } else if (k.held) {
                if (k.downNow) return false;
                k.held = false;
                k.upNow = true;
            }
            return true;
        }
        case Kind::CancelAll:
            // Held pointers are marked canceled and reported to the UI at their last position,
            // while keys and mouse buttons end like normal releases.
            for (auto& [id, p] : pointers_)
                if (p.held) {
                    p.held = false;
                    p.canceled = true;
                    frameEvents_.push_back({id, PointerAction::Cancel, p.position});
                }
            for (auto& [code, k] : keys_)
                if (k.held) k.held = false, k.upNow = true;
            for (auto& b : mouseButtons_)
                if (b[0]) b[0] = false, b[2] = true;
            return true;
        case Kind::Pointer: break;
    }
    const PointerEvent& ev = r.pointer;
    // Injected mouse events come without a Hover, so mouse_ is updated here as well.
    if (ev.pointerId == kMousePointer) mouse_ = ev.position;
    auto it = pointers_.find(ev.pointerId);
    switch (ev.action) {
        case PointerAction::Down: {
            if (it != pointers_.end()) {
                if (it->second.held) return true;  // a second press without a release: keep the first
                return false;                      // released this frame: press again next frame
            }
            Pointer p;
            p.id = ev.pointerId;
            // With previous set too, the first delta is measured from where the press landed, not
            // from the origin.
            p.position = p.previous = ev.position;
            p.held = p.downNow = true;
            // Ids are reused and say nothing about age, so a running number records which press
            // came first.
            p.order = nextOrder_++;
            pointers_[p.id] = p;
            break;
        }
        case PointerAction::Move:
            // Used up without a frame event, so the UI sees moves of held pointers only.
            if (it == pointers_.end() || !it->second.held) return true;
            it->second.position = ev.position;
            break;
        case PointerAction::Up:
        case PointerAction::Cancel:
            if (it == pointers_.end() || !it->second.held) return true;
            if (it->second.downNow) return false;
            it->second.position = ev.position;
            it->second.held = false;
            (ev.action == PointerAction::Up ? it->second.upNow : it->second.canceled) = true;
            break;
    }
    // Ignored and waiting events have returned by now, so the UI's list holds a waiting release
    // only in the frame that applies it.
    frameEvents_.push_back(ev);
    return true;
}

void Input::ProcessFrame() {
    // Without an engine there is no frame counter, and each call counts as a new frame.
    long frame = Engine::Exists() ? Engine::Current().frameCount() : processedFrame_ + 1;
    if (frame == processedFrame_) return;
    // Has to come before StartFrame clears downNow, since only a pointer with that flag can become
    // primary.
    ResolveGameView();  // the frame that ends may have had nobody asking: its presses still count
    // Moving this on also leaves resolvedFrame_ behind, which makes the next ResolveGameView do
    // its work again.
    processedFrame_ = frame;
    StartFrame();
    std::vector<Raw> events;
    // The first event that has to wait holds back all those after it, which keeps their order. Two
    // taps of one pointer queued together take four frames: down, up, down, up, as the second
    // press waits until StartFrame has erased the first pointer.
    events.swap(pending_);
    std::size_t i = 0;
    for (; i < events.size(); ++i)
        if (!Apply(events[i])) break;
    // What has to wait goes before anything that arrives meanwhile.
    pending_.insert(pending_.begin(), events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
}

void Input::Reset() {
    pending_.clear();
    frameEvents_.clear();
    pointers_.clear();
    keys_.clear();
    fingers_.clear();
    for (auto& b : mouseButtons_) b[0] = b[1] = b[2] = false;
    injectedStick_ = Vector2(0);
    hasGamePrimary_ = false;
    // Makes the next query rebuild gameTouches_ from the emptied pointers. processedFrame_ is
    // kept, so with an engine running, events injected after a reset wait for the next frame if
    // this one was already processed.
    resolvedFrame_ = -1;
}

// ---------------------------------------------------------------- the UI's view

void Input::Claim(int pointerId) {
    // The claim lives in the pointer and goes with it, so the next press with the same id starts
    // unclaimed. An unknown id is ignored.
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) it->second.claimed = true;
}

bool Input::IsClaimed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.claimed;
}

// Still succeeds in the frame of the release, because the pointer is erased only when the next
// frame starts.
bool Input::PointerPosition(int pointerId, Vector2& position) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    position = it->second.position;
    return true;
}

// ---------------------------------------------------------------- the game's view

void Input::ResolveGameView() {
    // The touch list is fixed by the first call in a frame; a claim made after that takes a touch
    // off it only in the next frame.
    if (resolvedFrame_ == processedFrame_) return;
    resolvedFrame_ = processedFrame_;
    // The primary pointer stays primary until released; then the next press of an unclaimed pointer
    // takes its place.
    auto current = pointers_.find(gamePrimary_);
    // A released primary is still in the map for its last frame, so its release can be read; a
    // claimed one loses its place at once.
    if (!hasGamePrimary_ || current == pointers_.end() || current->second.claimed) {
        hasGamePrimary_ = false;
        const Pointer* best = nullptr;
        // Only presses of this frame qualify: a second finger that is already down does not become
        // primary when the first one lifts. Of several new presses the earliest wins.
        for (auto& [id, p] : pointers_)
            if (!p.claimed && p.downNow && (!best || p.order < best->order)) best = &p;
        if (best) {
            gamePrimary_ = best->id;
            hasGamePrimary_ = true;
        }
    }
    gameTouches_.clear();
    for (auto& [id, p] : pointers_) {
        if (id == kMousePointer || p.claimed) continue;
        Touch t;
        t.fingerId = id;
        t.position = p.position;
        t.deltaPosition = p.position - p.previous;
        // The press is tested first, so a finger that lands and moves within one frame is Began,
        // and the movement shows in deltaPosition alone.
        t.phase = p.downNow    ? TouchPhase::Began
                  : p.upNow    ? TouchPhase::Ended
                  : p.canceled ? TouchPhase::Canceled
                  : (p.position != p.previous) ? TouchPhase::Moved
                                               : TouchPhase::Stationary;
        gameTouches_.push_back(t);
    }
    // The map runs by id, but touches are listed by age: finger 1, still down, comes before a
    // finger 0 pressed after it. The lookups add no entries, as each touch was just made from a
    // pointer in the map.
    std::sort(gameTouches_.begin(), gameTouches_.end(), [&](const Touch& a, const Touch& b) {
        return pointers_[a.fingerId].order < pointers_[b.fingerId].order;
    });
}

const Input::Pointer* Input::GamePrimary() {
    ResolveGameView();
    if (!hasGamePrimary_) return nullptr;
    auto it = pointers_.find(gamePrimary_);
    // Catches a claim made after the view was resolved this frame.
    if (it == pointers_.end() || it->second.claimed) return nullptr;
    return &it->second;
}

namespace {
// The queries come through here, so this frame's events are applied before anything is read. The
// Inject methods use Find instead, and so do not set off the frame's processing themselves.
Input* Self() {
    Input* i = Input::Find();
    if (i) i->ProcessFrame();
    return i;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    Input* in = Self();
    if (!in) return false;
    if (button == 0) {
        const Pointer* p = in->GamePrimary();
        return p && p->downNow;
    }
    // Numbers outside 0 to 2 read as not pressed.
    return button > 0 && button < 3 && in->mouseButtons_[button][1];
}

bool Input::GetMouseButton(int button) {
    Input* in = Self();
    if (!in) return false;
    if (button == 0) {
        const Pointer* p = in->GamePrimary();
        return p && p->held;
    }
    return button > 0 && button < 3 && in->mouseButtons_[button][0];
}

bool Input::GetMouseButtonUp(int button) {
    Input* in = Self();
    if (!in) return false;
    if (button == 0) {
        const Pointer* p = in->GamePrimary();
        // A cancel counts as a release, so a drag that waits for the button to come up also ends
        // when the window loses focus.
        return p && (p->upNow || p->canceled);
    }
    return button > 0 && button < 3 && in->mouseButtons_[button][2];
}

Vector2 Input::mousePosition() {
    Input* in = Self();
    if (!in) return Vector2(0);
    // In the frame of the release this is still the point where the pointer was let go.
    if (const Pointer* p = in->GamePrimary()) return p->position;
    return in->mouse_;
}

int Input::touchCount() {
    Input* in = Self();
    if (!in) return 0;
    in->ResolveGameView();
    return static_cast<int>(in->gameTouches_.size());
}

Touch Input::GetTouch(int index) {
    Input* in = Self();
    if (!in) return {};
    in->ResolveGameView();
    if (index < 0 || index >= static_cast<int>(in->gameTouches_.size())) return {};
    return in->gameTouches_[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    Input* in = Self();
    if (!in) return false;
    // Looked up with find, so that asking about a key adds no entry to the map.
    auto it = in->keys_.find(static_cast<int>(key));
    return it != in->keys_.end() && it->second.downNow;
}

bool Input::GetKey(KeyCode key) {
    Input* in = Self();
    if (!in) return false;
    auto it = in->keys_.find(static_cast<int>(key));
    return it != in->keys_.end() && it->second.held;
}

bool Input::GetKeyUp(KeyCode key) {
    Input* in = Self();
    if (!in) return false;
    auto it = in->keys_.find(static_cast<int>(key));
    return it != in->keys_.end() && it->second.upNow;
}

Vector2 Input::gamepadStick() {
    Input* in = Self();
    if (!in) return Vector2(0);
    // Any nonzero injected stick wins over the real one. Each axis is clamped on its own: (3,
    // -0.5) becomes (1, -0.5).
    if (in->injectedStick_ != Vector2(0)) return glm::clamp(in->injectedStick_, Vector2(-1), Vector2(1));
    return in->gamepad_ ? in->gamepad_->stick() : Vector2(0);
}

bool Input::gamepadConnected() {
    Input* in = Self();
    return in && in->gamepad_ && in->gamepad_->connected();
}

// ---------------------------------------------------------------- injection

void Input::InjectPointerDown(const Vector2& p, int id) {
    // Injected ids share the map with real pointers: 0 is the same pointer as the finger in slot 0
    // and is listed as a touch, while kMousePointer acts as the mouse and is not.
    if (Input* in = Find()) in->Queue({Kind::Pointer, {id, PointerAction::Down, p}});
}

void Input::InjectPointerMove(const Vector2& p, int id) {
    if (Input* in = Find()) in->Queue({Kind::Pointer, {id, PointerAction::Move, p}});
}

void Input::InjectPointerUp(const Vector2& p, int id) {
    if (Input* in = Find()) in->Queue({Kind::Pointer, {id, PointerAction::Up, p}});
}

void Input::InjectTap(const Vector2& p, int id) {
    // Both are queued together; Apply holds the release back until the press has had its frame.
    InjectPointerDown(p, id);
    InjectPointerUp(p, id);
}

void Input::InjectKeyDown(KeyCode key) {
    if (Input* in = Find()) in->Queue({Kind::Key, {}, 0, key, true});
}

void Input::InjectKeyUp(KeyCode key) {
    if (Input* in = Find()) in->Queue({Kind::Key, {}, 0, key, false});
}

void Input::InjectKeyPress(KeyCode key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}

void Input::InjectStick(const Vector2& stick) {
    // Set directly, not queued, so it already counts for the next gamepadStick call in this frame.
    if (Input* in = Find()) in->injectedStick_ = stick;
}

}  // namespace engine
