#pragma once
// The base of every ragdoll character (player, enemy, clone). A character is either animated (its
// body parts kinematic, posed by the animator) or a ragdoll (animator off, parts simulated); while it
// is a ragdoll one body (normally the pelvis) is steered and limited, and the root is dragged along.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class PartsManager;
class ParentConnector;

class Human : public engine::Component {
public:
    // Settings.
    engine::RigidbodyInterpolation _rigidboiesInterpolation = engine::RigidbodyInterpolation::None;
    engine::Ref<engine::Rigidbody> _mainRigidbody;  // the root's own body (weapon attacks, freezing)
    float _speed = 4;                    // horizontal steering speed at full stick
    float _maxFallSpeed = 20;            // fall-speed limit while steering
    float _maxFallSpeedWithWeapon = 30;  // the limit while the player carries a weapon
    float _forceForBreak = 15;           // break threshold handed to every body part

    game::PartsManager* PartsManager() const;
    engine::Animator* Animator() const;
    bool IsFall() const { return _isFall; }
    // True starts (or restarts) the one-second fall flag; false only clears it.
    void SetIsFall(bool fall);
    bool IsFrozen() const { return _isFrozen; }
    bool IsStraight() const { return _isStraight; }
    float CurrentMaxFallSpeed() const { return _currentMaxFallSpeed; }
    engine::Rigidbody* CurrentRigidbodyToMove() const { return _currentRigidbodyToMove.get(); }

    virtual void UpdateSkin();
    virtual void StopMoving();
    virtual void FreezeCharacter();
    virtual void UnfreezeCharacter();
    virtual void InitializePartsOfBody();
    virtual void Push();
    virtual void EnableSpeedUp() {}
    virtual void PartOnTriggerEnter(engine::Collider& other) = 0;
    virtual void PartOnCollisionEnter(float damage) { (void)damage; }

    // Set up (parts taken, dressed): true from the end of its first-frame setup on.
    bool IsSetUp() const { return _setUp; }
    // Whether the character can go back into play as new: it is whole (no part cut or torn away).
    virtual bool CanBeReused() const;
    // Back to the state its setup left it in, before it goes into play again (the character pool);
    // the pool itself restores poses, bodies, layers and what was switched on.
    virtual void ResetForReuse();

    void RebindAnimator();
    void PushFromAnimationEvent() { EnableRagdoll(); }
    void SlowDown();
    void DisableSpeedUp();
    void EnableRagdoll();
    void DisableRagdoll();
    void CutPart(int partIndex, const engine::Vector3& cutPosition);

    // The first-frame setup and the end-of-frame step.
    void Start() override {
        Setup();
        _partsVelocity.reserve(kPartsVelocityRoom);  // freezing records every part's velocity
        _setUp = true;
    }
    void LateUpdate() override { EndOfFrameStep(); }
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void Setup();
    virtual void EndOfFrameStep() {}
    // Clears the fall flag one second after the last hard landing.
    virtual void NotFall() { _isFall = false; }
    // Steering: horizontal velocity from the stick, the fall limited to the limit.
    void Move(const engine::Vector2& direction);
    // Takes the root's transform, animator, parent connector and the first parts manager below.
    void TakeParts();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<game::PartsManager> _partsManager;
    engine::Ref<ParentConnector> _parentConnector;
    static constexpr std::size_t kPartsVelocityRoom = 16;
    std::vector<engine::Vector3> _partsVelocity;
    bool _isFall = false;
    bool _isStraight = false;
    bool _isFrozen = false;
    float _currentMaxFallSpeed = 20;
    engine::Ref<engine::Rigidbody> _currentRigidbodyToMove;

private:
    bool _setUp = false;
};

}  // namespace game
