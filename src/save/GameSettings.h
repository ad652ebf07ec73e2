#pragma once
// Launch-mode settings of one level.

namespace game {

struct GameSettings {
    // true: the start-button launch; false: touch aiming on the body. Also silences the tutorial hand.
    bool AutoPush = false;
};

}  // namespace game
