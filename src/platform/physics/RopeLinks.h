#pragma once
// Draws a rope as a chain: lays the given link objects (whatever they show) evenly along the rope's
// nodes after every frame's simulation, each along the rope and every other one turned a quarter
// round, as the links of a chain hang. Until the rope is built the links stay where they are.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Rope;

class RopeLinks : public Behaviour<RopeLinks> {
public:
    static constexpr const char* kTypeName = "RopeLinks";

    Ref<Rope> rope;
    std::vector<Ref<Transform>> links;

    // Places the links now (LateUpdate does it every frame).
    void Lay();

    void LateUpdate() override { Lay(); }
    void Fields(FieldVisitor& f) override {
        f("rope", rope);
        f("links", links);
    }
};

}  // namespace engine
