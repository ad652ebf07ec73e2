#pragma once
// The flail: while the player flies, a simulated chain hangs from the hand with the ball at its end;
// at the attack the simulated chain gives way to the weapon's own animated chain and ball, which is
// swung onto the held enemy, and the enemy bursts.
#include <vector>

#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class ChainBall : public engine::Behaviour<ChainBall, Weapon> {
public:
    static constexpr const char* kTypeName = "ChainBall";

    engine::Ref<engine::GameObject> _physicChainPrefab;  // template of the simulated chain
    engine::Ref<engine::ParticleSystem> _explosionVFX;   // template
    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::Vector3 _enemyBallPosition{0};  // where the ball lands, in the enemy's local space
    engine::AudioClipPtr _chainSwishSound, _ballExplosionSound;

    const std::vector<engine::Ref<engine::GameObject>>& FlyChainObjects() const { return _flyChainObjects; }

    void Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                    ConnectableParts partToConnect) override;
    // The simulated chain made in advance (its rope off), for Initialize to hang.
    void Prepare() override;
    // Takes the simulated chain away (renderers first), then ends the weapon, at least 0.1 s later.
    void Destroy() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Hit() override;

private:
    engine::Routine Throw();
    engine::Routine DestroyChainWithDelay();
    static void SwitchRope(engine::GameObject& chain, bool on);
    void DestroyEnemy();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<game::Enemy> _targetEnemy;
    std::vector<engine::Ref<engine::GameObject>> _flyChainObjects;
    engine::Ref<engine::GameObject> _preparedChain;
};

}  // namespace game
