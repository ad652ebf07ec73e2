#pragma once
// Bare hands: the weapon takes the place of the player's right hand (its skin hidden while held),
// grabs the held enemy's left arm, tears it off, kicks the enemy away and the enemy explodes.
#include <vector>

#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class EnemyLimb : public engine::Behaviour<EnemyLimb, Weapon> {
public:
    static constexpr const char* kTypeName = "EnemyLimb";

    engine::Ref<engine::ParticleSystem> _puffParticles, _bloodParticles;  // templates
    engine::Vector3 _startPosition{0}, _startRotation{0};  // on the right forearm while held
    engine::Vector3 _enemyLimbLocalPosition{0}, _enemyLimbEulerAngles{0};  // the torn arm in the hand
    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::AudioClipPtr _audioClip, _explosionAudioClip;
    std::vector<engine::Ref<engine::GameObject>> _limbPrefabs;  // a torn arm per skin
    float _kickAdditionAngle = 30;
    engine::Vector3 _kickEnemyPosition{0.058f, -0.389f, 0.752f};
    engine::Vector3 _kickEnemyRotation{55.82463f, 182.61305f, 0.000027928265f};

    engine::GameObject* TornArm() const { return _enemyPart.get(); }

    void Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                    ConnectableParts partToConnect) override;
    void Destroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // What its attack makes, made with the level's weapon pool.
    void Prepare() override;

protected:
    void Hit() override;

private:
    engine::Routine Attacking();
    engine::Transform* PlayerPart(int index) const;
    void ShowPlayerHand(bool on);

    engine::Ref<engine::GameObject> _enemyPart;
    engine::Ref<game::Enemy> _enemy;
};

}  // namespace game
