#pragma once
// The base of every weapon the player's ragdoll can carry. Once the equipper has put it in the
// player's hands (Initialize), it searches every physics step for an enemy target point near the
// player; when it finds one while the player falls fast enough it runs the approach: both
// characters frozen, the weapon camera raised, the player flown straight at the enemy. Within
// trigger range the time scale drops to 0.7 and the kind's attack (Hit) starts.
//
// What a weapon kind implements (class Katana : public engine::Behaviour<Katana, Weapon>):
//   - Hit(): called once, at the end of the approach, with the target enemy parented to the player.
//     A kind starts its cut-scene routine here and usually calls Weapon::Hit() ("Attack" on the
//     player's animator) at some step. The shared frame below does the common steps:
//       Enemy* enemy = PrepareTargetForCutScene();             // null: the target is gone
//       HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, duration);
//       ... the kind's own steps (cut parts, explode, shoot) ...
//       EndCutScene();                                          // player's RemoveWeapon, then Destroy
//   - Initialize(...) optionally, calling Weapon::Initialize first (after instantiation).
//   - Prepare() optionally: what Initialize would make, made when the level loads (WeaponPool).
//   - Destroy() optionally, calling Weapon::Destroy; it may run twice and must stay harmless.
//   - Fields(f) for its own settings, calling Weapon::Fields first.
// A kind's routines belong to the weapon component, so they stop when the weapon is destroyed
// (a hard landing, death or the finish take the weapon away at any time).
#include <functional>
#include <utility>
#include <vector>

#include "combat/WeaponEquipper.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace engine {
class Animator;
class ParticleSystem;
}

namespace game {

class Player;
class Enemy;
class TargetPoint;
class WeaponCamera;

// A parameterless notification with subscriptions that can be taken back. Raising it allocates
// nothing and never moves a call while it runs: a subscription taken back during a raise (by the
// very call running, say) is only marked and goes after it, and one made during a raise waits
// aside and hears the next one.
struct WeaponNotification {
    using Entry = std::pair<int, std::function<void()>>;  // id 0: taken back
    std::vector<Entry> subscribers, joining;
    int nextId = 1;
    int raising = 0;
    int Subscribe(std::function<void()> call) {
        (raising ? joining : subscribers).emplace_back(nextId, std::move(call));
        return nextId++;
    }
    void Unsubscribe(int id) {
        if (id <= 0) return;
        for (auto* list : {&subscribers, &joining})
            for (Entry& s : *list)
                if (s.first == id) s.first = 0;
        if (!raising) Settle();
    }
    void Raise() {
        ++raising;
        for (Entry& s : subscribers)
            if (s.first && s.second) s.second();
        if (--raising == 0) Settle();
    }

private:
    void Settle() {
        for (Entry& s : joining) subscribers.push_back(std::move(s));
        joining.clear();
        std::erase_if(subscribers, [](const Entry& s) { return s.first == 0; });
    }
};

class Weapon : public engine::Component {
public:
    enum class ConnectableParts : int { RightHand = 0, LeftHand = 1, Center = 2 };

    static constexpr const char* STATE_KEY = "state";
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    static constexpr const char* WEAPON_KEY = "Weapon";

    // Raised once at the start of every approach; anyone may subscribe (and unsubscribe before it
    // goes: the notification outlives every scene).
    using Notification = WeaponNotification;
    static inline Notification PlayerWeaponActivated;

    // Settings (per weapon template).
    WeaponEquipper::Weapons _weaponType = WeaponEquipper::Weapons::None;
    ConnectableParts _partToConnect = ConnectableParts::LeftHand;
    engine::Vector3 _rightHandLocalPosition{0}, _rightHandLocalRotation{0};
    engine::Vector3 _leftHandLocalPosition{0}, _leftHandLocalRotation{0};
    bool _isTwoHanded = false;
    float _targetingRange = 2;
    float _triggerRange = 1;
    float _speedDistance = 10;
    bool _shouldScale = true;

    ConnectableParts PartToConnect() const { return _partToConnect; }
    bool IsTwoHanded() const { return _isTwoHanded; }
    bool ShouldScale() const { return _shouldScale; }
    WeaponEquipper::Weapons WeaponType() const { return _weaponType; }
    TargetPoint* Target() const;
    bool HasTarget() const { return _hasTarget; }
    bool IsApproaching() const { return _approaching; }
    bool IsAttacking() const { return _attacking; }
    game::Player* Player() const;

    // Stores the player and its animator, parents the weapon to `parent` and places it by `partToConnect`.
    virtual void Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                            ConnectableParts partToConnect);
    // Called once on a copy the level's weapon pool makes when it loads, before it wakes: whatever
    // Initialize would otherwise make in play is made here. The base has nothing to make.
    virtual void Prepare() {}
    // Ends the weapon: gives the player its body back (when a target was stored), lowers the camera
    // and destroys the weapon's object. Harmless when repeated.
    virtual void Destroy();

    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Copies of `effect` the level's particle manager keeps for this weapon's SpawnEffect calls
    // (from Prepare), with room for them under `parent` when that is known.
    static void PrepareEffect(const engine::ParticleSystem* effect, int copies, engine::Transform* parent = nullptr);
    // The level's player, whom blood effects are put under (null when it has none).
    static engine::Transform* PlayerTransform();

    // The attack; the base fires "Attack" on the player's animator.
    virtual void Hit();

    // Shared cut-scene frame. The target's enemy made ready to be cut (or null when it is gone).
    game::Enemy* PrepareTargetForCutScene();
    // Parents `enemy` to the player and tweens it to the kind's local pose over `duration`.
    void HoldEnemy(game::Enemy& enemy, const engine::Vector3& localPosition, const engine::Vector3& localEulerAngles,
                   float duration);
    // The end of every cut-scene: the player takes the weapon off, then this weapon ends itself.
    void EndCutScene();

    engine::Animator* PlayerAnimator() const;
    WeaponCamera* Camera() const;
    engine::AudioSource* Audio() const { return _audioSource.get(); }

private:
    // The course (the default layer) blocks the way to a target.
    static constexpr int kCourseLayerMask = 1 << 0;
    bool ClearPathTo(const TargetPoint& target) const;
    bool IsAcquireTarget(TargetPoint*& target);
    engine::Routine ConnectForAtack();
    // The approach lost its player or its target: nothing frozen is left behind.
    void AbortApproach();

    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<game::Player> _player;
    engine::Ref<TargetPoint> _target;
    engine::Ref<WeaponCamera> _weaponCamera;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _hasTarget = false;     // a target was stored (it may have been destroyed since)
    bool _approaching = false;   // frozen characters, flying at the target
    bool _attacking = false;     // the approach ended in Hit
    bool _targetWasRagdoll = false;
    bool _destroyed = false;
};

}  // namespace game
