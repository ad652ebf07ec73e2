#pragma once
// The chainsaw: winds up, then saws through the held enemy's right arm and head, then the torso and
// left arm; the pelvis and legs are left standing where the enemy was held.
#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class ChainSaw : public engine::Behaviour<ChainSaw, Weapon> {
public:
    static constexpr const char* kTypeName = "ChainSaw";

    engine::Ref<engine::Collider> _slicerCollider;
    float _firstArmCutTime = 1;
    engine::Ref<engine::ParticleSystem> _bloodFX;  // template
    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::AudioClipPtr _woundUpChainsawSound, _chainsawPartCuttingSound;

    void Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                    ConnectableParts partToConnect) override;
    void Prepare() override;
    void PlayParticles(engine::Transform* parent, const engine::Vector3& position, const engine::Quaternion& rotation);
    engine::AudioSource* PartCuttingSource() const { return _partCuttingSource.get(); }
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Hit() override;

private:
    engine::Routine CutParts();
    void BloodAt(int part);

    engine::Ref<engine::AudioSource> _partCuttingSource;
    engine::Ref<game::Enemy> _cuttableEnemy;
};

}  // namespace game
