#pragma once
// The ragdoll the player launches down the level: steered with the inverted joystick, its fall
// speed limited and shown, each break counted once (the revival screen opens when one part is left
// whole), pickups and hazards handled through its trigger reaction, and the finish sequence (cannon,
// throw, dance) run from here.
#include <functional>

#include "characters/Human.h"
#include "combat/WeaponEquipper.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Joystick.h"

namespace game {

class BreakShower;
class ProcessBar;
class PartOfBody;

class Player : public engine::Behaviour<Player, Human> {
public:
    static constexpr const char* kTypeName = "Player";
    // Debug builds: the hardware key that kills the player (P equips the current weapon).
    static constexpr engine::KeyCode kDebugDieKey = engine::KeyCode::K;

    // Settings (the prefab and the level fill them).
    engine::Ref<engine::Joystick> _joystick;  // the on-screen stick (enabled again on revival)
    // Where the steering direction comes from when set (a bot, a test); otherwise the joystick.
    std::function<engine::Vector2()> JoystickDirection;
    engine::Ref<engine::Transform> _cameraPoint;
    engine::Ref<BreakShower> _breakShower;
    engine::Ref<engine::Collider> _mainBodyCollider;
    engine::Ref<WeaponEquipper> _weaponEquipper;
    engine::Ref<engine::Transform> _rightHandWeaponParent, _leftHandWeaponParent;
    engine::Ref<ProcessBar> _processBar;
    float _finishPositionY = -67;

    // Properties.
    float FallSpeed() const { return _fallSpeed; }
    engine::Transform* CameraPoint() const { return _cameraPoint.get(); }
    bool JoystickEnable() const { return _isJoystickEnable; }
    // The stick's direction as the player reads it (before its inversion); clones steer with it too.
    engine::Vector2 SteeringDirection() const { return ReadJoystick(); }
    void SetJoystickEnable(bool on) { _isJoystickEnable = on; }
    bool IsDead() const { return _isDead; }
    bool IsFinish() const { return _isFinish; }
    bool IsUsingWeapon() const { return _isUsingWeapon; }
    float StartPositionY() const { return _startPositionY; }

    void UpdateSkin() override;
    void FreezeCharacter() override;
    void UnfreezeCharacter() override;
    void EnableSpeedUp() override { _currentMaxFallSpeed = _maxFallSpeedWithWeapon; }
    void PartOnCollisionEnter(float damage) override;
    void PartOnTriggerEnter(engine::Collider& other) override;

    void SkeletionOnePart(PartOfBody& part);
    void Die();
    void Revive();
    void Finish();
    void EndChargeCannon();
    void GroupParts();
    void ThrowFromCannon(const engine::Vector3& velocity);
    // Seconds until a body thrown at `upSpeed` (upwards, m/s) comes down `height` metres below
    // where it left, under `gravity` (m/s², positive); 0 without gravity.
    static float ShotFlightTime(float upSpeed, float height, float gravity);
    void EquipWeapon(WeaponEquipper::Weapons weaponType);
    void SetupWeaponForAttack();
    void RemoveWeapon();
    void ResetVelocity();
    void SetStraightDirection() { _isStraight = true; }
    // Gives every part still attached the velocity `velocity` and holds the steering off for
    // `seconds`, so the stick does not take the push back at once.
    void Nudge(const engine::Vector3& velocity, float seconds);
    // A body whose pelvis is below `belowHeight` (it fell past the finish floor, into the void
    // beside it) can never get there: it is put back 10 m over the floor, above where it fell, at
    // rest. Returns whether it was.
    bool ReturnOverFinishFloor(float belowHeight);
    // Moves every part still attached by `offset`, keeping the pose and the velocities.
    void MoveBody(const engine::Vector3& offset);
    engine::Routine Cloning(float time);

    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Setup() override;
    void EndOfFrameStep() override;
    void NotFall() override;

private:
    // The finish zone is reached: steering ends, the multiplier ring is chosen, the cannon follows.
    void EnterFinish();
    // Whether a part of the body that is still attached lies inside the finish trigger.
    bool InsideFinish() const;
    engine::Routine ChargeCannon();
    // Makes _whenCharged unless it is there: made while the level loads, since a callback that
    // keeps a handle is too big to be stored in place, and given to the assembly animation.
    void KeepChargedCallback();
    // `flightSeconds`: how long the shot body should be in the air before it is back down.
    engine::Routine DanceAfterStop(float flightSeconds);
    static constexpr float kMaxCannonRestWait = 8;  // game seconds the landed shot body may take to settle
    void Vibrate();
    void FollowWithCamera();
    engine::Vector2 ReadJoystick() const;

    float _startPositionY = 0;
    bool _isJoystickEnable = true;
    bool _isDead = false;
    bool _isFinish = false;
    bool _isUsingWeapon = false;
    bool _finishWaitsForLanding = false;  // Finish met a hard landing and runs again once it settles
    float _fallSpeed = 0;
    float _steerAgainAt = 0;  // game time at which a nudge gives the steering back
    std::function<void()> _whenCharged;  // ends the cannon's charge when the assembly animation calls back
};

}  // namespace game
