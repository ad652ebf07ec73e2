#pragma once
// The cannon that ends every level by shooting the gathered character onto the finish rings.
// Placeholder: counts the calls; the charge, camera turn and shot come with the cannon feature.
#include "platform/engine/Component.h"

namespace game {

class Cannon : public engine::Behaviour<Cannon> {
public:
    static constexpr const char* kTypeName = "Cannon";

    // Placeholder: the camera turn to the cannon comes with the cannon feature.
    void StartCharge() { ++_charges; }
    // Placeholder: placing the player in the muzzle and the cannon panel come with the cannon feature.
    void Charged() { ++_charged; }

    int ChargeStarts() const { return _charges; }
    int ChargedCalls() const { return _charged; }

private:
    int _charges = 0, _charged = 0;
};

}  // namespace game
