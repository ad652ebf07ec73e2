/*
 * Pairs a press with the release of the same pointer, often some frames later, and turns the
 * movement between them into a browsing step. The press is remembered between calls, so the owner
 * calls Update every frame and Reset when browsing is broken off.
 */
#include "shop/SwipeBrowse.h"

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace game {

int SwipeBrowse::Direction(const engine::Vector2& from, const engine::Vector2& to, float screenWidth) {
    const engine::Vector2 move = to - from;
    const float length = glm::length(move);
    // On a screen 1000 pixels wide, about 40 pixels are needed. The tiny fixed bound keeps the
    // division below from a zero length even at width 0.
    if (length <= 1e-5f || length < kMinShare * screenWidth) return 0;
    const engine::Vector2 n = move / length;
    if (n.y <= -0.5f || n.y >= 0.5f) return 0;
    return n.x < 0 ? 1 : -1;
}

int SwipeBrowse::Update() {
    engine::Input* input = engine::Input::Find();
    if (!input) return 0;
    int result = 0;
    for (const engine::PointerEvent& e : input->pointerEvents()) {
        // Other fingers are ignored until the tracked one lifts or is cancelled.
        if (e.action == engine::PointerAction::Down && !_tracking) {
            _tracking = true;
            _pointer = e.pointerId;
            firstPressPos = e.position;
        } else if (_tracking && e.pointerId == _pointer &&
                   (e.action == engine::PointerAction::Up || e.action == engine::PointerAction::Cancel)) {
            _tracking = false;
            if (e.action == engine::PointerAction::Cancel) continue;
            secondPressPos = e.position;
            const engine::Vector2 move = secondPressPos - firstPressPos;
            const float length = glm::length(move);
            currentSwipe = length <= 1e-5f ? engine::Vector2(0) : move / length;
            result = Direction(firstPressPos, secondPressPos, static_cast<float>(engine::Screen::width()));
        }
    }
    return result;
}

}  // namespace game
