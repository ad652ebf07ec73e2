#pragma once
// A level piece held still until the first hit, after which it moves under physics.
#include "platform/engine/Component.h"

namespace game {

class PhysicObstacl : public engine::Behaviour<PhysicObstacl> {
public:
    static constexpr const char* kTypeName = "PhysicObstacl";

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
