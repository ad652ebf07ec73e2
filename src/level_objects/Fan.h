#pragma once
// A fan whose blades turn about the vertical axis (its own transform, 240 degrees per second).
#include "level_objects/YawTurner.h"

namespace game {

class Fan : public engine::Behaviour<Fan, YawTurner> {
public:
    static constexpr const char* kTypeName = "Fan";
    Fan() : Behaviour(240, "_rotationPlatform") {}
    void Start() override { _turning = &transform(); }
};

}  // namespace game
