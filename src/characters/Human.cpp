/*
 * Moves a character between two states: animated, with the animator posing it, and ragdoll, with
 * the parts simulated and the root following the pelvis through the parent connector. Setup
 * gathers the components, initializes the parts and leaves the character animated; Push then
 * starts the ragdoll. Steering, stopping and slowing act on one body, normally the pelvis.
 * Freezing and unfreezing share the list of recorded part velocities, so they work as a pair.
 */
#include "characters/Human.h"

#include <cmath>

#include "characters/ParentConnector.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "platform/render/Animator.h"

namespace game {

using engine::Vector3;

void Human::Fields(engine::FieldVisitor& f) {
    f("_rigidboiesInterpolation", _rigidboiesInterpolation);
    f("_mainRigidbody", _mainRigidbody);
    f("_speed", _speed);
    f("_maxFallSpeed", _maxFallSpeed);
    f("_maxFallSpeedWithWeapon", _maxFallSpeedWithWeapon);
    f("_forceForBreak", _forceForBreak);
    f("_transform", _transform);
    f("_animator", _animator);
    f("_partsManager", _partsManager);
    f("_parentConnector", _parentConnector);
    f("_partsVelocity", _partsVelocity);
    f("_isFall", _isFall);
    f("_isStraight", _isStraight);
    f("_isFrozen", _isFrozen);
    f("_currentMaxFallSpeed", _currentMaxFallSpeed);
    f("_currentRigidbodyToMove", _currentRigidbodyToMove);
}

game::PartsManager* Human::PartsManager() const { return _partsManager.get(); }
engine::Animator* Human::Animator() const { return _animator.get(); }

void Human::TakeParts() {
    _transform = &transform();
    _animator = GetComponent<engine::Animator>();
    _parentConnector = GetComponent<ParentConnector>();
    _partsManager = GetComponentInChildren<game::PartsManager>(true);
}

// TakeParts must come first, since the steps after it read the references it stores.
void Human::Setup() {
    _currentMaxFallSpeed = _maxFallSpeed;
    TakeParts();
    InitializePartsOfBody();
    DisableRagdoll();
    game::PartsManager* parts = _partsManager.get();
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    _currentRigidbodyToMove = pelvis ? pelvis->Rigidbody() : nullptr;
}

// Without a parts manager nothing happens, so the connector keeps its old target. SetTarget
// measures the offset between root and pelvis at this moment, so the pose at the call decides how
// the root trails the body later.
void Human::InitializePartsOfBody() {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return;
    parts->InitializeParts(_rigidboiesInterpolation, _forceForBreak);
    PartOfBody* pelvis = parts->Pelvis();
    _currentRigidbodyToMove = pelvis ? pelvis->Rigidbody() : nullptr;
    if (ParentConnector* connector = _parentConnector.get())
        connector->SetTarget(pelvis ? &pelvis->transform() : nullptr);
    Invoke("RebindAnimator", 0.1f, [this] { RebindAnimator(); });
}

// Ends in the animated state even if the character was a ragdoll before the call.
void Human::UpdateSkin() {
    InitializePartsOfBody();
    DisableRagdoll();
}

void Human::SetIsFall(bool fall) {
    if (fall) {
        // The pending call is dropped first: landings at 0 s and 0.6 s clear the flag at 1.6 s,
        // not at 1 s.
        CancelInvoke("NotFall");
        Invoke("NotFall", 1, [this] { NotFall(); });
    }
    _isFall = fall;
}

void Human::RebindAnimator() {
    if (engine::Animator* a = _animator.get()) a->Rebind();
}

void Human::StopMoving() {
    if (engine::Rigidbody* body = _currentRigidbodyToMove.get()) body->SetVelocity(Vector3(0));
}

// Replaces the whole velocity, so sideways drift is lost and the body rises at 7.
void Human::SlowDown() {
    if (engine::Rigidbody* body = _currentRigidbodyToMove.get()) body->SetVelocity(Vector3(0, 7, 0));
}

void Human::DisableSpeedUp() {
    _isStraight = false;
    _currentMaxFallSpeed = _maxFallSpeed;
}

void Human::Push() { EnableRagdoll(); }

// The animator goes off before the parts are simulated, so the two don't both drive the bones.
void Human::EnableRagdoll() {
    if (engine::Animator* a = _animator.get()) a->SetEnabled(false);
    if (game::PartsManager* parts = _partsManager.get()) parts->EnableRagdoll();
    if (ParentConnector* connector = _parentConnector.get()) connector->SetEnabled(true);
}

void Human::DisableRagdoll() {
    if (game::PartsManager* parts = _partsManager.get()) parts->DisableRagdoll();
    if (engine::Animator* a = _animator.get()) a->SetEnabled(true);
    if (ParentConnector* connector = _parentConnector.get()) connector->SetEnabled(false);
}

// An index that yields no part is ignored, and so is a part without a joint, which Cut refuses.
void Human::CutPart(int partIndex, const Vector3& cutPosition) {
    game::PartsManager* parts = _partsManager.get();
    if (PartOfBody* part = parts ? parts->Part(partIndex) : nullptr) part->Cut(cutPosition);
}

void Human::Move(const engine::Vector2& direction) {
    engine::Rigidbody* body = _currentRigidbodyToMove.get();
    if (!body) return;
    const float y = _isStraight ? -60.0f : body->velocity().y;
    // The stick's y steers along world z. With a limit of 20, a fall of -35 becomes -20, while a
    // rise of 7 passes unchanged.
    body->SetVelocity(Vector3(direction.x * _speed, std::max(y, -std::fabs(_maxFallSpeed)), direction.y * _speed));
}

// A second call returns early; otherwise it would record the velocities of bodies already stopped.
void Human::FreezeCharacter() {
    if (_isFrozen) return;
    if (engine::Rigidbody* main = _mainRigidbody.get()) {
        main->SetVelocity(Vector3(0));
        main->SetIsKinematic(true);
    }
    _partsVelocity.clear();
    if (game::PartsManager* parts = _partsManager.get()) {
        for (auto& p : parts->_parts) {
            PartOfBody* part = p.get();
            // Read before the part turns kinematic. A missing part still adds a zero, so entry i
            // belongs to part i when unfreezing.
            _partsVelocity.push_back(part ? part->RigigbodyVelocity() : Vector3(0));
            if (part) part->SetIsKinematic(true);
        }
    }
    _isFrozen = true;
}

void Human::UnfreezeCharacter() {
    if (!_isFrozen) return;
    if (game::PartsManager* parts = _partsManager.get()) {
        for (std::size_t i = 0; i < parts->_parts.size(); ++i) {
            PartOfBody* part = parts->_parts[i].get();
            if (!part) continue;
            part->SetIsKinematic(false);
            if (i < _partsVelocity.size()) part->SetRigigbodyVelocity(_partsVelocity[i]);
        }
    }
    if (engine::Rigidbody* main = _mainRigidbody.get()) {
        main->SetIsKinematic(false);
        // The root body's own speed is not recorded; it resumes with that of the first part.
        if (!_partsVelocity.empty()) main->SetVelocity(_partsVelocity[0]);
    }
    _isFrozen = false;
}

bool Human::CanBeReused() const {
    const game::PartsManager* parts = _partsManager.get();
    if (!parts || !_setUp) return false;
    // Both tests matter: a joint broken by force leaves the cut flag unset, while CutCurrentPart
    // sets that flag before anything else.
    for (auto& p : parts->_parts)
        if (!p || !p->IsAttached() || p->IsCut()) return false;
    return true;
}

void Human::ResetForReuse() {
    // A NotFall still waiting from the previous use would otherwise clear a fall flag set in the
    // next one.
    CancelInvoke();
    StopAllRoutines();
    _isFall = _isStraight = _isFrozen = false;
    _partsVelocity.clear();
    _currentMaxFallSpeed = _maxFallSpeed;
    if (game::PartsManager* parts = _partsManager.get()) parts->ResetForReuse();
    // The animator starts again from its first state, as a new character's does.
    RebindAnimator();
}

}  // namespace game
