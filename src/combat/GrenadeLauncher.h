#pragma once
// The grenade launcher: one grenade fired at the held enemy; the grenade's first touch of a cuttable
// part blows the enemy apart, with a slow-motion moment.
#include "combat/Bullet.h"
#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class GrenadeLauncher : public engine::Behaviour<GrenadeLauncher, Weapon> {
public:
    static constexpr const char* kTypeName = "GrenadeLauncher";

    engine::Ref<Bullet> _bulletBase;  // the grenade, part of the weapon, off until the shot
    engine::Ref<engine::ParticleSystem> _shootVFX;  // on the weapon
    float _shootAnimationDuration = 1;
    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::AudioClipPtr _shootAudio, _explosionSound;
    float _bulletReachTime = 0.6f;  // not read: the grenade's flight is a 0.6 s tween

    engine::AudioSource* ShootSource() const { return _shootSource.get(); }
    // The shot's own audio source, made with the level's weapon pool.
    void Prepare() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Hit() override;

private:
    engine::Routine Shooting();
    void Shoot();
    void DestroyEnemy();

    engine::Ref<engine::AudioSource> _shootSource;
    engine::Ref<game::Enemy> _cuttableEnemy;
};

}  // namespace game
