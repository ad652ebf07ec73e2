#include "combat/Weapon.h"

#include <glm/geometric.hpp>

#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/TargetPoint.h"
#include "combat/WeaponCamera.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Vector3;

void Weapon::Fields(engine::FieldVisitor& f) {
    f("_weaponType", _weaponType);
    f("_partToConnect", _partToConnect);
    f("_rightHandLocalPosition", _rightHandLocalPosition);
    f("_rightHandLocalRotation", _rightHandLocalRotation);
    f("_leftHandLocalPosition", _leftHandLocalPosition);
    f("_leftHandLocalRotation", _leftHandLocalRotation);
    f("_isTwoHanded", _isTwoHanded);
    f("_targetingRange", _targetingRange);
    f("_triggerRange", _triggerRange);
    f("_speedDistance", _speedDistance);
    f("_shouldScale", _shouldScale);
    f("_playerAnimator", _playerAnimator);
    f("_player", _player);
    f("_target", _target);
    f("_weaponCamera", _weaponCamera);
    f("_audioSource", _audioSource);
}

TargetPoint* Weapon::Target() const { return _target.get(); }
game::Player* Weapon::Player() const { return _player.get(); }
engine::Animator* Weapon::PlayerAnimator() const { return _playerAnimator.get(); }
WeaponCamera* Weapon::Camera() const { return _weaponCamera.get(); }

// ---------------------------------------------------------------- set-up

void Weapon::Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                        ConnectableParts partToConnect) {
    // 1-2. The player, and the hand (or body) the weapon rides on.
    _player = player;
    _playerAnimator = animator;
    transform().SetParent(parent, true);
    // 3. Placement; the centre takes the right-hand position with the left-hand rotation.
    switch (partToConnect) {
        case ConnectableParts::RightHand:
            transform().SetLocalPosition(_rightHandLocalPosition);
            transform().SetLocalEulerAngles(_rightHandLocalRotation);
            break;
        case ConnectableParts::LeftHand:
            transform().SetLocalPosition(_leftHandLocalPosition);
            transform().SetLocalEulerAngles(_leftHandLocalRotation);
            break;
        case ConnectableParts::Center:
            transform().SetLocalPosition(_rightHandLocalPosition);
            transform().SetLocalEulerAngles(_leftHandLocalRotation);
            break;
    }
    // 4. The holding pose of this kind.
    if (animator) {
        animator->SetInteger(WEAPON_KEY, static_cast<int>(_weaponType));
        animator->SetInteger(STATE_KEY, 2);
    }
    // 5. Sound and camera.
    _audioSource = GetComponent<engine::AudioSource>();
    _weaponCamera = engine::FindObjectOfType<WeaponCamera>();
    if (engine::AudioSource* source = _audioSource.get())
        if (AudioManager* audio = AudioManager::Instance.get()) source->volume = audio->MainVolume();
}

// ---------------------------------------------------------------- target search

void Weapon::FixedUpdate() {
    // Only a weapon in the player's hands searches, and only until it holds a live target.
    if (_destroyed || !_player || _target) return;
    TargetPoint* target = nullptr;
    const bool found = IsAcquireTarget(target);
    // The approach flies straight through whatever is in the way: an enemy behind the course (on
    // the far side of a slab, resting in a ramp's hollow) is not a target yet, or the player would
    // end up inside the course.
    if (TargetPoint* stored = _target.get(); stored && !ClearPathTo(*stored)) {
        _target = nullptr;
        return;
    }
    if (_target) _hasTarget = true;
    if (!found) return;
    game::Player* player = _player.get();
    if (!(player->FallSpeed() > player->CurrentMaxFallSpeed() / 10)) return;
    target->IsEnabled = false;
    if (UI* ui = UI::Instance.get()) ui->HideGamePanel();
    StartRoutine(ConnectForAtack());
}

bool Weapon::ClearPathTo(const TargetPoint& target) const {
    // From the middle of the body: the root sits at the feet, on whatever they stand on.
    Vector3 from = _player->transform().position();
    if (game::PartsManager* parts = _player->PartsManager())
        if (game::PartOfBody* pelvis = parts->Pelvis()) from = pelvis->transform().position();
    // Aim at the middle of the target's capsule, not at the feet standing on the ground.
    Vector3 to = target.Position();
    if (engine::Collider* c = target.GetComponent<engine::Collider>()) to = c->bounds().center;
    const Vector3 d = to - from;
    const float length = glm::length(d);
    if (length < 1e-4f) return true;
    return !engine::Physics::Raycast(from, d, length, kCourseLayerMask, engine::QueryTriggerInteraction::Ignore);
}

bool Weapon::IsAcquireTarget(TargetPoint*& target) {
    target = nullptr;
    if (!TargetPoint::FillBuffer(_player->transform().position(), _targetingRange)) {
        _target = nullptr;
        return false;
    }
    _target = TargetPoint::GetFirst();
    target = _target.get();
    return target && target->IsEnabled;
}

// ---------------------------------------------------------------- approach

engine::Routine Weapon::ConnectForAtack() {
    game::Player* player = _player.get();
    TargetPoint* target = _target.get();
    // 1. The distance at the start.
    float distance = glm::length(target->Position() - player->transform().position());
    // 2. Anyone listening hears that an approach starts.
    engine::Log::Debug("Weapon ", WeaponEquipper::WeaponName(_weaponType), ": approach from ", distance, " away, at ",
                       player->transform().position().y);
    PlayerWeaponActivated.Raise();
    // 3. Both characters frozen.
    Human* enemy = target->GetComponent<Human>();
    auto* asEnemy = dynamic_cast<game::Enemy*>(enemy);
    _targetWasRagdoll = asEnemy && asEnemy->IsActivated();
    if (enemy) {
        enemy->DisableRagdoll();
        enemy->FreezeCharacter();
    }
    player->FreezeCharacter();
    _approaching = true;
    // 4. The weapon camera of this kind.
    if (WeaponCamera* camera = _weaponCamera.get()) camera->Activate(_weaponType);
    // 5. The player animated, carried on its root body.
    player->DisableRagdoll();
    player->SetupWeaponForAttack();
    // 6. Fly at the target, the distance tested being the one before the frame's move.
    while (distance > _triggerRange) {
        player = _player.get();
        target = _target.get();
        if (!player || !target || player->IsDead()) {
            AbortApproach();
            co_return;
        }
        const Vector3 at = target->Position();
        Vector3 from = player->transform().position();
        distance = glm::length(at - from);
        player->transform().LookAt(at);
        target->transform().LookAt(from);
        const float step = _speedDistance * engine::Time::deltaTime();
        player->transform().SetPosition(distance <= step ? at : from + (at - from) * (step / distance));
        // The approach alone carries the player: the falling body keeps no speed of its own, or a
        // long frame (a hitch) lets it fall away faster than the approach can follow.
        if (engine::Rigidbody* body = player->CurrentRigidbodyToMove()) body->SetVelocity(Vector3(0));
        co_await engine::NextFrame();
    }
    player = _player.get();
    target = _target.get();
    if (!player || !target || player->IsDead()) {
        AbortApproach();
        co_return;
    }
    // 7. Within range: slower time, the enemy held by the player, the kind's attack.
    _approaching = false;
    _attacking = true;
    engine::Log::Debug("Weapon ", WeaponEquipper::WeaponName(_weaponType), ": attack");
    engine::Time::SetTimeScale(0.7f);
    player->UnfreezeCharacter();
    if (Human* held = target->GetComponent<Human>()) held->UnfreezeCharacter();
    target->transform().SetParent(&player->transform(), true);
    Hit();
    if (game::Player* p = _player.get()) {
        p->SetJoystickEnable(false);
        p->StopMoving();
    }
}

void Weapon::AbortApproach() {
    engine::Log::Debug("Weapon ", WeaponEquipper::WeaponName(_weaponType), ": approach ended, ",
                       _player ? "the target is gone" : "the player is gone");
    // Taking the weapon off gives a live player its body, stick and camera back; Destroy lets the
    // target go.
    if (game::Player* player = _player.get())
        player->RemoveWeapon();
    Destroy();
}

void Weapon::Hit() {
    if (engine::Animator* a = _playerAnimator.get()) a->SetTrigger(ATTACK_TRIGGER);
}

// ---------------------------------------------------------------- the shared cut-scene frame

game::Enemy* Weapon::PrepareTargetForCutScene() {
    TargetPoint* target = _target.get();
    game::Enemy* enemy = target ? target->Enemy() : nullptr;
    return enemy ? &enemy->PrepareForCutScene() : nullptr;
}

void Weapon::HoldEnemy(game::Enemy& enemy, const Vector3& localPosition, const Vector3& localEulerAngles, float duration) {
    if (game::Player* player = _player.get()) enemy.transform().SetParent(&player->transform(), true);
    engine::Tweens::LocalMove(enemy.transform(), localPosition, duration);
    engine::Tweens::LocalRotate(enemy.transform(), localEulerAngles, duration, engine::RotateMode::Fast);
}

void Weapon::EndCutScene() {
    if (game::Player* player = _player.get()) player->RemoveWeapon();
    Destroy();
}

// ---------------------------------------------------------------- end

void Weapon::Destroy() {
    TargetPoint* target = _target.get();
    game::Player* player = _player.get();
    if (_hasTarget) {
        // 1. The enemy let go, the player's plain body back, normal speed.
        if (target && player && target->transform().parent() == &player->transform())
            target->transform().SetParent(nullptr, true);
        if (engine::Animator* a = _playerAnimator.get()) {
            a->SetInteger(STATE_KEY, 0);
            a->SetEnabled(false);
        }
        if (player) {
            player->UnfreezeCharacter();
            player->EnableRagdoll();
        }
        engine::Time::SetTimeScale(1);
    }
    // An approach cut short leaves its target as it was, attackable again.
    if (_approaching && target) {
        if (Human* enemy = target->GetComponent<Human>()) {
            enemy->UnfreezeCharacter();
            if (_targetWasRagdoll)
                enemy->EnableRagdoll();
            else
                enemy->DisableRagdoll();
        }
        target->IsEnabled = true;
    }
    _approaching = false;
    // 2-3. The camera down, the weapon gone.
    if (WeaponCamera* camera = _weaponCamera.get()) camera->Deactivate();
    if (!_destroyed) engine::Destroy(gameObject());
    _destroyed = true;
}

engine::Transform* Weapon::PlayerTransform() {
    game::Player* player = engine::FindObjectOfType<game::Player>();
    return player ? &player->transform() : nullptr;
}

void Weapon::PrepareEffect(const engine::ParticleSystem* effect, int copies, engine::Transform* parent) {
    ParticleManager* manager = ParticleManager::Instance.get();
    if (!effect || !manager) return;
    manager->PrepareEffect(*effect, copies);
    if (parent) parent->ReserveChildren(parent->childCount() + copies);
}

}  // namespace game
