#include "characters/Enemy.h"

#include "characters/CharacterPool.h"
#include "characters/CuttablePart.h"
#include "characters/ParentConnector.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/SlowMoManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace game {

using engine::Vector3;

void Enemy::Fields(engine::FieldVisitor& f) {
    Human::Fields(f);
    f("_maxPositionX", _maxPositionX);
    f("_maxPositionZ", _maxPositionZ);
    f("_mainCollider", _mainCollider);
    f("_platform", _platform);
    f("_inactiver", _inactiver);
    f("_isActivated", _isActivated);
    f("_isPrepared", _isPrepared);
}

void Enemy::InitializePartsOfBody() {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return;
    parts->InitializeParts(_rigidboiesInterpolation, _forceForBreak, _customMaterials);
    // The dress is made after the materials went onto what was there: it takes the enemy look too.
    if (!_customMaterials.empty())
        for (engine::GameObject* model : parts->InstateSkins())
            for (auto* r : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
                r->sharedMaterials = _customMaterials;
    // The cut-scene's markers, waiting switched off.
    for (PartOfBody* part : parts->Parts())
        if (part && !part->GetComponent<CuttablePart>()) part->gameObject().AddComponent<CuttablePart>().SetEnabled(false);
    // Room for a weapon that rides on the enemy in its cut-scene (the flail's ball).
    transform().ReserveChildren(transform().childCount() + 1);
    PartOfBody* pelvis = parts->Pelvis();
    _currentRigidbodyToMove = pelvis ? pelvis->Rigidbody() : nullptr;
    if (ParentConnector* connector = _parentConnector.get()) connector->SetTarget(pelvis ? &pelvis->transform() : nullptr);
    Invoke("RebindAnimator", 0.1f, [this] { RebindAnimator(); });
}

// ---------------------------------------------------------------- drifting

void Enemy::FixedUpdate() {
    const Vector3 p = transform().position();
    // 1. Drift; an enemy held in a cut-scene is posed by it instead.
    if (!_isPrepared) Move(_direcion);
    // 2. Bounce off the band's edges; a direction of 0 counts as heading for -x (or -z).
    if ((_direcion.x > 0 && p.x > _maxPositionX) || (_direcion.x <= 0 && p.x < -_maxPositionX)) _direcion.x = -_direcion.x;
    if ((_direcion.y > 0 && p.z > _maxPositionZ) || (_direcion.y <= 0 && p.z < -_maxPositionZ)) _direcion.y = -_direcion.y;
    // 3. Gone below the level (a pooled one waits for the next spawn).
    if (p.y <= kRemovalHeight) CharacterPool::Remove(gameObject());
}

bool Enemy::CanBeReused() const { return !_isPrepared && _mainRigidbody && Human::CanBeReused(); }

void Enemy::ResetForReuse() {
    Human::ResetForReuse();
    _isActivated = false;
    _isPrepared = false;
    _direcion = engine::Vector2(0);
    if (engine::Animator* a = _animator.get(); a && a->GetInteger(STATE) != 0) a->SetInteger(STATE, 0);
}

void Enemy::Push() {
    EnableRagdoll();
    _isActivated = true;
    StartRoutine(ChangeDirection());
}

engine::Routine Enemy::ChangeDirection() {
    co_await engine::EndOfFrame();
    while (true) {
        co_await engine::Wait(engine::Random::Range(3.0f, 8.0f));
        _direcion.x = engine::Random::Range(-1.0f, 1.0f);
    }
}

void Enemy::HidePlatform() {
    if (engine::GameObject* platform = _platform.get()) platform->SetActive(false);
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    // Only the player knocks a standing enemy off; a weapon's target is left to its cut-scene.
    if (_isActivated || _isFrozen || _isPrepared) return;
    if (!other.GetComponentInParent<Player>()) return;
    if (SlowMoManager* slow = SlowMoManager::Instance.get()) slow->ActivateSlowMo(0.2f, 0, 0.3f);
    Push();
    EnableRagdoll();
    HidePlatform();
    // A second turning routine: from now on two of them change the drift independently.
    StartRoutine(ChangeDirection());
}

// ---------------------------------------------------------------- cut-scenes

Enemy& Enemy::PrepareForCutScene() {
    // 1. No platform, no distance-based activation.
    HidePlatform();
    if (engine::Component* inactiver = _inactiver.get()) engine::Destroy(*inactiver);
    _inactiver = nullptr;
    // 2. Animated.
    DisableRagdoll();
    // 3. Still parts that a blade can cut.
    if (game::PartsManager* parts = _partsManager.get())
        for (PartOfBody* part : parts->Parts()) {
            if (!part) continue;
            part->SetRigigbodyVelocity(Vector3(0));
            if (auto* c = part->GetComponent<engine::Collider>()) c->SetIsTrigger(true);
            CuttablePart::Ready(part->gameObject());
        }
    // 4. No main body; the main collider off.
    if (engine::Rigidbody* main = _mainRigidbody.get()) {
        main->SetVelocity(Vector3(0));
        engine::Destroy(*main);
    }
    _mainRigidbody = nullptr;
    if (engine::Collider* c = _mainCollider.get()) c->SetEnabled(false);
    // 5. The cut-scene pose.
    if (engine::Animator* a = _animator.get()) a->SetInteger(STATE, 3);
    _isPrepared = true;
    return *this;
}

ThrownArmour Enemy::CutPartsOfBody(PartOfBody& part) { return part.FlyingArmor(true); }

void Enemy::Explode(const Vector3& explosionPosition, float force, float upwardsModifier) {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return;
    const Vector3 centre = transform().position();
    for (PartOfBody* part : parts->Parts()) {
        if (!part) continue;
        engine::GameObject* piece = part->FlyCurrentPartArmour();
        engine::Rigidbody* body = piece ? piece->GetComponent<engine::Rigidbody>() : nullptr;
        part->transform().SetParent(nullptr, true);
        if (!body) continue;
        body->SetUseGravity(true);
        body->AddExplosionForce(1, centre, 5, 0, engine::ForceMode::Force);
        body->AddExplosionForce(force, explosionPosition, 10, upwardsModifier, engine::ForceMode::VelocityChange);
    }
}

void Enemy::Die() {
    if (engine::Animator* a = _animator.get()) a->SetInteger(STATE, 3);
}

void Enemy::DisableAnimator() {
    if (engine::Animator* a = _animator.get()) a->SetEnabled(false);
}

}  // namespace game
