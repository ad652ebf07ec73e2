#pragma once
// Where a launch tool's preview stands beside the player before the launch (on every tool template).
#include "platform/engine/Component.h"

namespace game {

class StartPosition : public engine::Behaviour<StartPosition> {
public:
    static constexpr const char* kTypeName = "StartPosition";

    engine::Vector3 _startOffset{-1.25f, 1.25f, 2.25f};  // local to the player
    engine::Vector3 _rotation{0, 0, 0};                  // local Euler angles, degrees

    void Fields(engine::FieldVisitor& f) override {
        f("_startOffset", _startOffset);
        f("_rotation", _rotation);
    }
};

}  // namespace game
