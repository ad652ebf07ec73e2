#pragma once
// The slicing trigger of a blade: a marked body part leaving it is cut, with its connected parts,
// and a hit effect is spawned at the cut.
#include "platform/engine/Component.h"

namespace engine {
class ParticleSystem;
class Collider;
}  // namespace engine

namespace game {

class PartCutter : public engine::Behaviour<PartCutter> {
public:
    static constexpr const char* kTypeName = "PartCutter";

    engine::Ref<engine::ParticleSystem> _hitEffect;  // optional template

    void OnTriggerExit(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override { f("_hitEffect", _hitEffect); }
};

}  // namespace game
