#pragma once
// A drop surface: once a body part of the player touches it, the player falls straight down at the
// full fall-speed limit for the rest of the flight (its stick no longer slows the fall).
#include "platform/engine/Component.h"
#include "platform/physics/Collision.h"

namespace game {

class JoystickDisablingOnPosition : public engine::Behaviour<JoystickDisablingOnPosition> {
public:
    static constexpr const char* kTypeName = "JoystickDisablingOnPosition";

    // Players sent straight down so far.
    int DropCount() const { return _dropCount; }

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    int _dropCount = 0;
};

}  // namespace game
