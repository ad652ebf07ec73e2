#pragma once
// A glass structure: its breakable shell shatters once, and every touch pushes its loose blocks away.
#include <vector>

#include "level_objects/Ground.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Glass : public engine::Behaviour<Glass, Ground> {
public:
    static constexpr const char* kTypeName = "Glass";

    Glass() { _type = ObstaclesType::Glass; }

    std::vector<engine::Ref<engine::Rigidbody>> _boxes;  // the loose blocks, kinematic until hit

    void Collision(engine::GameObject& collisiton) override;
    void Fields(engine::FieldVisitor& f) override {
        Ground::Fields(f);
        f("_boxes", _boxes);
    }
};

}  // namespace game
