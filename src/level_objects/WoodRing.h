#pragma once
// A wooden ring that bursts into shards at the first touch.
#include "level_objects/Ground.h"

namespace game {

class WoodRing : public engine::Behaviour<WoodRing, Ground> {
public:
    static constexpr const char* kTypeName = "WoodRing";

    WoodRing() { _type = ObstaclesType::Glass; }

    void Collision(engine::GameObject& collisiton) override;
};

}  // namespace game
