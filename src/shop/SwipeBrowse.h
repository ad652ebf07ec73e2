#pragma once
// The horizontal swipe that browses the shop's skins and the weapons panel's tools: the first
// pointer's press and release of the frame's raw events (the panels' backdrops take the presses, so
// the game's touch view never sees them). A swipe to the left asks for the next item, to the right
// for the previous one; a swipe more than 30 degrees off the horizontal, or a tap, asks for nothing.
#include "platform/engine/Math.h"

namespace game {

class SwipeBrowse {
public:
    // Movement below this share of the screen width is a tap with a trembling finger, not a swipe.
    static constexpr float kMinShare = 0.04f;

    // +1 (next), -1 (previous) or 0, for the pointer events of this frame.
    int Update();
    // Forgets a press in progress (the panel closed under it).
    void Reset() { _tracking = false; }

    engine::Vector2 firstPressPos{0}, secondPressPos{0}, currentSwipe{0};

    // The direction a finished movement from `from` to `to` asks for; `screenWidth` in pixels.
    static int Direction(const engine::Vector2& from, const engine::Vector2& to, float screenWidth);

private:
    bool _tracking = false;
    int _pointer = 0;
};

}  // namespace game
