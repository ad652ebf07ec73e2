#pragma once
// The katana: holds the enemy in front of the player and slices it apart limb by limb, the left arm,
// the right arm, head and torso, then pelvis and legs, with a shower of shards at each cut.
#include <vector>

#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class Katana : public engine::Behaviour<Katana, Weapon> {
public:
    static constexpr const char* kTypeName = "Katana";

    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::Ref<engine::Collider> _slicerCollider;
    engine::Ref<engine::ParticleSystem> _bloodParticles;  // template
    engine::AudioClipPtr _sliceSound;

    void Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                    ConnectableParts partToConnect) override;
    void PlayParticles(engine::Transform* parent, const engine::Vector3& position, const engine::Quaternion& rotation);
    void Fields(engine::FieldVisitor& f) override;

    // The copies of its effects, made with the level's weapon pool.
    void Prepare() override;

protected:
    void Hit() override;

private:
    engine::Routine CutParts();
    void BloodAt(int part);

    engine::Ref<game::Enemy> _cuttableEnemy;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace game
