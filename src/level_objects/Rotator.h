#pragma once
// Keeps a level piece (its own transform) turning about the vertical axis; at speed 0 it stands still.
#include "level_objects/YawTurner.h"

namespace game {

class Rotator : public engine::Behaviour<Rotator, YawTurner> {
public:
    static constexpr const char* kTypeName = "Rotator";
    Rotator() : Behaviour(0, "_transform") {}
    void Start() override { _turning = &transform(); }
};

}  // namespace game
