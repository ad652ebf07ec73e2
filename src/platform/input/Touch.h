#pragma once
// One finger on the screen (or an injected pointer) as a frame sees it, and the raw pointer events
// of a frame in arrival order, which the UI layer routes before the game reads what is left.
#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up, Cancel };

struct PointerEvent {
    int pointerId = 0;  // Input::kMousePointer for the mouse's left button, else the finger id
    PointerAction action = PointerAction::Down;
    Vector2 position{0};  // screen pixels, origin bottom-left
};

}  // namespace engine
