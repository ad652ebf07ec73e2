#pragma once
// A platform that twists about the vertical axis, 360 degrees per second: its first child turns, the
// object itself stands.
#include "level_objects/YawTurner.h"

namespace game {

class TwistingPlatform : public engine::Behaviour<TwistingPlatform, YawTurner> {
public:
    static constexpr const char* kTypeName = "TwistingPlatform";
    TwistingPlatform() : Behaviour(360, "_rotationPlatform") {}
    void Start() override;
};

}  // namespace game
