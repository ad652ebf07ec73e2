#pragma once
// The interstitial reward panel of a level scene as a prefab: the part being won turning over a
// card with three check boxes and a progress bar, and its close button.
#include "platform/engine/GameObject.h"

namespace game {
class InterstitialReward;
}

namespace content {

struct InterRewardPanel {
    game::InterstitialReward* reward = nullptr;  // on an always active object under the canvas
    engine::GameObject* panel = nullptr;         // the visible card (`_skinPanel`), hidden at first
    engine::GameObject* closeButton = nullptr;
};

InterRewardPanel BuildInterRewardPanel(engine::Transform& canvas);

}  // namespace content
