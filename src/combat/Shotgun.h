#pragma once
// The shotgun: three shots at the held enemy, the first two each knocking off an arm and a leg, the
// third at the pelvis; then the enemy is blown apart. Each shot is followed by a moment of slow motion.
#include <vector>

#include "combat/Bullet.h"
#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class PartOfBody;

class Shotgun : public engine::Behaviour<Shotgun, Weapon> {
public:
    static constexpr const char* kTypeName = "Shotgun";

    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::Ref<engine::GameObject> bulletBase;  // the slug at the muzzle: template and start point
    engine::Ref<engine::ParticleSystem> hitVFX, shootVFX;  // templates
    float shootDelay = 0.3f;
    float bulletReachTime = 0.5f;
    int shootsCount = 3;  // not read: the shots follow the target parts
    engine::AudioClipPtr _shootAudio;

    bool IsEnemyDestroyed() const { return isEnemyDestroyed; }
    void Fields(engine::FieldVisitor& f) override;

    // The copies of its effects and its three slugs, made with the level's weapon pool.
    void Prepare() override;
    void OnDestroy() override;

protected:
    void Hit() override;

private:
    engine::Routine AttackProcess();
    Bullet* Shoot(engine::Transform& target);
    engine::Routine BulletLifeRoutine(engine::Ref<engine::GameObject> bullet, engine::Ref<engine::Transform> target);
    void DestroyEnemy();

    engine::GameObject* TakeSlug(const engine::Vector3& muzzle);

    std::vector<engine::Ref<PartOfBody>> _targetParts;
    std::vector<engine::Ref<engine::GameObject>> _slugs;  // made ahead, waiting inactive; the next is taken first
    std::size_t _slugsTaken = 0;
    engine::Ref<game::Enemy> cuttableEnemy;
    bool isEnemyDestroyed = false;
};

}  // namespace game
