#pragma once
// The slicing trigger of a blade: a marked body part leaving it is cut, with its connected parts,
// and a hit effect plays at the cut. The effect's few copies are made once (when the level's
// weapon pool prepares the blade, or at the first cut) and go with the blade.
#include "platform/engine/Component.h"
#include "platform/engine/ObjectPool.h"

namespace engine {
class ParticleSystem;
class Collider;
}  // namespace engine

namespace game {

class PartCutter : public engine::Behaviour<PartCutter> {
public:
    static constexpr const char* kTypeName = "PartCutter";
    static constexpr int kEffectCopies = 3;  // cuts come one at a time; three overlap at most

    engine::Ref<engine::ParticleSystem> _hitEffect;  // optional template

    // Makes the hit effect's copies, parked inactive under the blade; does nothing the second time.
    void Prepare();
    int EffectCopies() const { return _effects.size(); }

    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override { f("_hitEffect", _hitEffect); }

private:
    engine::ObjectPool _effects{"cut effect copies"};
};

}  // namespace game
