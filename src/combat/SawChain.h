#pragma once
// The running chain of a chainsaw: its teeth travel round the guide bar's outline (two straight runs
// joined by half circles at the ends, in the local yz plane) at a set speed, in scaled time.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class SawChain : public engine::Behaviour<SawChain> {
public:
    static constexpr const char* kTypeName = "SawChain";

    std::vector<engine::Ref<engine::Transform>> _teeth;
    float _barStart = 0, _barEnd = 0.4f;  // z of the two end centres
    float _radius = 0.04f;                // half the bar's height
    float _centerY = 0;
    float _speed = 3;  // metres per second along the chain

    // Where a tooth stands `s` metres along the loop, and which way it faces (along the chain).
    void Place(engine::Transform& tooth, float s) const;
    float LoopLength() const;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    float _travel = 0;
};

}  // namespace game
