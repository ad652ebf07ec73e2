#pragma once
// The nunchucks: one stick spins in front of the player, its slicer carrying a part cutter; the
// cut-scene offers the held enemy's parts to it in groups (head and left arm, the right arm, the
// torso) and cuts the pelvis and legs by hand at the end.
#include <vector>

#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class Nunchucks : public engine::Behaviour<Nunchucks, Weapon> {
public:
    static constexpr const char* kTypeName = "Nunchucks";

    engine::Ref<engine::Transform> _transformToRotate;  // the spinning stick
    engine::Ref<engine::Collider> _slicerCollider;
    float _rotationSpeed = 10;  // degrees per frame, whatever the frame's length
    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::AudioClipPtr _hitSound;

    void Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                    ConnectableParts partToConnect) override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    // What its attack makes, made with the level's weapon pool.
    void Prepare() override;

protected:
    void Hit() override;

private:
    engine::Routine CutParts();
    void EnableColliders(std::initializer_list<int> parts);

    engine::Ref<game::Enemy> _cuttableEnemy;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace game
