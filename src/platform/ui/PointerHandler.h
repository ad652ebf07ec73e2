#pragma once
// What a UI component implements to take pointer presses. The UI system sends a press to the nearest
// handler at or above the topmost raycast target under the pointer; that handler then gets the
// drags and the release of that pointer, and a click when the release is over it again.
#include "platform/engine/Math.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0};       // screen pixels, origin bottom-left
    Vector2 pressPosition{0};  // where the press began
    Vector2 delta{0};          // since the previous event of this pointer
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
    virtual void OnDrag(const PointerEventData& e) { (void)e; }
    virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
    virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
};

}  // namespace engine
