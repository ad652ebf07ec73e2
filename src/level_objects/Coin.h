#pragma once
// A coin of the level, collected when a body part of the player touches it.
// Placeholder: collecting removes the coin; money, sparkle and sound come with the pickups feature.
#include "platform/engine/Component.h"

namespace game {

class Coin : public engine::Behaviour<Coin> {
public:
    static constexpr const char* kTypeName = "Coin";

    // Placeholder: removes the coin; the payout comes with the pickups feature.
    void Recycle();
};

}  // namespace game
