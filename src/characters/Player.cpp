#include "characters/Player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_fx/AudioManager.h"
#include "characters/ClonePortal.h"
#include "characters/ParentConnector.h"
#include "characters/PartOfBody.h"
#include "characters/Parts.h"
#include "characters/PartsManager.h"
#include "flow/BreakShower.h"
#include "flow/CameraFollow.h"
#include "flow/Cannon.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/ProcessBar.h"
#include "flow/UI.h"
#include "level_objects/Coin.h"
#include "level_objects/DeathTrigger.h"
#include "level_objects/Ground.h"
#include "level_objects/Parachute.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "rewards/BonusLevel.h"

namespace game {

using engine::Vector3;
using Sound = AudioManager::SoundTypes;

namespace {
// How far from the finish's centre a body revived below the floor comes back (the floor and its
// trigger reach 22 m each way).
constexpr float kFinishFloorReach = 20;

void PlaySound(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(sound);
}
}  // namespace

void Player::Fields(engine::FieldVisitor& f) {
    Human::Fields(f);
    f("_joystick", _joystick);
    f("_cameraPoint", _cameraPoint);
    f("_breakShower", _breakShower);
    f("_mainBodyCollider", _mainBodyCollider);
    f("_weaponEquipper", _weaponEquipper);
    f("_rightHandWeaponParent", _rightHandWeaponParent);
    f("_leftHandWeaponParent", _leftHandWeaponParent);
    f("_processBar", _processBar);
    f("_finishPositionY", _finishPositionY);
    f("_startPositionY", _startPositionY);
    f("_isJoystickEnable", _isJoystickEnable);
    f("_isDead", _isDead);
    f("_isFinish", _isFinish);
    f("_isUsingWeapon", _isUsingWeapon);
}

void Player::Vibrate() {
    if (General* hub = General::Instance.get()) hub->PlayVibration();
}

void Player::FollowWithCamera() {
    if (General* hub = General::Instance.get())
        if (CameraFollow* rig = hub->Camera.get()) rig->SetFollowPlayerCamera(_cameraPoint.get());
}

engine::Vector2 Player::ReadJoystick() const {
    if (JoystickDirection) return JoystickDirection();
    engine::Joystick* stick = _joystick.get();
    return stick ? stick->Direction() : engine::Vector2(0);
}

void Player::Update() {
#ifndef NDEBUG
    // Debug keys of a hardware keyboard: P takes the equipper's weapon, K dies. Never a key that
    // play uses (D steers right).
    if (engine::Input::GetKeyDown(engine::KeyCode::P))
        if (WeaponEquipper* equipper = _weaponEquipper.get()) EquipWeapon(equipper->CurrentWeapon());
    if (engine::Input::GetKeyDown(kDebugDieKey)) Die();
#endif
}

// ---------------------------------------------------------------- set-up and skin

void Player::Setup() {
    Human::Setup();
    _startPositionY = transform().position().y;
    UpdateSkin();
    // The shop may dress the player in any skin before the launch: every model is made now.
    if (game::PartsManager* parts = PartsManager()) parts->DressAhead();
    _whenCharged = nullptr;  // a copy of a live player would call the original back
    KeepChargedCallback();
}

void Player::KeepChargedCallback() {
    if (_whenCharged) return;
    engine::Ref<Player> self(this);
    _whenCharged = [self] {
        if (Player* p = self.get()) p->EndChargeCannon();
    };
}

void Player::UpdateSkin() {
    InitializePartsOfBody();
    DisableRagdoll();
    if (BreakShower* shower = _breakShower.get()) shower->Initialize();
    FollowWithCamera();
}

// ---------------------------------------------------------------- every physics step

void Player::FixedUpdate() {
    if (_isFinish) return;
    const engine::Vector2 d = ReadJoystick();
    // 1-2. Steer with the stick inverted; touching it wakes a frozen player.
    // (A nudge holds the steering off for a moment.)
    if (_isJoystickEnable) {
        if (engine::Time::time() >= _steerAgainAt) Move({-d.x, -d.y});
    } else if (_isFrozen && !_isUsingWeapon && glm::length(d) > 0.05f)
        UnfreezeCharacter();
    // 3-4. Speedometer in km/h and its fraction of the limit.
    engine::Rigidbody* body = _currentRigidbodyToMove.get();
    _fallSpeed = body ? std::max(-body->velocity().y, 0.0f) : 0;
    if (UI* ui = UI::Instance.get())
        ui->SetSpeedometer(_fallSpeed * 3.6f,
                           _currentMaxFallSpeed > 0 ? std::min(_fallSpeed / _currentMaxFallSpeed, 1.0f) : 1.0f);
    // 5. Progress: 0 at the start height, 1 at the finish height.
    if (ProcessBar* bar = _processBar.get()) {
        const float span = _startPositionY - _finishPositionY;
        const float y = transform().position().y;
        bar->SetValue(span != 0 ? 1 - (y - _finishPositionY) / span : 1);
    }
}

void Player::EndOfFrameStep() {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return;
    // 1-2. The frame's hardest break slows the game and gets the close-up.
    if (PartOfBody* hardest = parts->MaxDamagePart.get()) {
        if (General* hub = General::Instance.get()) hub->PlaySlowMotion();
        if (BreakShower* shower = _breakShower.get()) shower->Show(&hardest->transform(), 1.8f);
    }
    parts->MaxDamagePart = nullptr;
    parts->MaxDamage = 0;
    // 3. The cameras follow the pelvis.
    if (engine::Transform* point = _cameraPoint.get())
        if (PartOfBody* pelvis = parts->Pelvis()) point->SetPosition(pelvis->transform().position());
}

// ---------------------------------------------------------------- breaks and hits

void Player::SkeletionOnePart(PartOfBody& part) {
    game::PartsManager* parts = _partsManager.get();
    const int index = std::max(parts ? parts->IndexOf(part) : 0, 0);
    if (!part.IsDestroyed) {
        UI* ui = UI::Instance.get();
        if (UIBody* body = ui ? ui->UIBody.get() : nullptr) {
            body->BreakPart(index);
            // Once the finish is reached the level is won: breaks on the way to the cannon and on
            // the landing are counted, but there is nothing left to revive for.
            if (body->Count() <= 1 && !_isFinish) ui->OpenRevivalScreen();
        }
    }
    part.IsDestroyed = true;
}

void Player::PartOnCollisionEnter(float) {
    // 1. Any hard hit takes the weapon away.
    if (_isUsingWeapon) RemoveWeapon();
    // 2. A hit at the fall-speed limit sounds fatal.
    game::PartsManager* parts = _partsManager.get();
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    if (pelvis && 0.5f - pelvis->LastVelocity().y >= _currentMaxFallSpeed) {
        PlaySound(Sound::Death);
        Vibrate();
    }
}

void Player::PartOnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (auto* parachute = o.GetComponent<Parachute>()) {
        if (game::PartsManager* parts = _partsManager.get()) parachute->Throw(*parts);
        Vibrate();
    }
    if (o.GetComponent<DeathTrigger>()) {
        Die();
        Vibrate();
    }
    if (auto* coin = o.GetComponent<Coin>()) {
        coin->Recycle();
        Vibrate();
    }
    if (_isFinish || _isDead) return;
    if (auto* portal = o.GetComponent<ClonePortal>()) {
        portal->Clone();
        Vibrate();
    }
    if (o.GetComponent<FinishPoint>() && _isJoystickEnable) EnterFinish();
}

void Player::EnterFinish() {
    _isJoystickEnable = false;
    PlaySound(Sound::FinishDoubling);
    Move({0, 0});
    Invoke("Finish", 1.5f, [this] { Finish(); });
    _isFinish = true;
    RemoveWeapon();
    // Taking the weapon away wakes the steering flag; the finish has ended the steering for good.
    _isJoystickEnable = false;
    if (General* hub = General::Instance.get())
        if (FinishPoint* finish = hub->FinishPoint.get()) finish->SelectMultiply();
    Vibrate();
}

bool Player::InsideFinish() const {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return false;
    engine::Collider* hits[8];
    for (PartOfBody* part : parts->Parts()) {
        if (!part || part->IsCut()) continue;
        const int n = engine::Physics::OverlapSphereNonAlloc(part->transform().position(), 0.05f, hits, 8,
                                                             engine::Physics::AllLayers,
                                                             engine::QueryTriggerInteraction::Collide);
        for (int i = 0; i < n; ++i)
            if (hits[i] && hits[i]->GetComponent<FinishPoint>()) return true;
    }
    return false;
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    // The root's own collider takes part only while a weapon flies the player into an attack.
    engine::Collider* other = collision.collider.get();
    if (_isUsingWeapon && other && other->GetComponent<Ground>()) RemoveWeapon();
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (_isUsingWeapon && other.GetComponent<FinishPoint>()) RemoveWeapon();
}

// ---------------------------------------------------------------- death and revival

void Player::Die() {
    // A finished player has won the level: a part that rolls off the finish floor into the void
    // below must not take the win away.
    if (_isDead || _isFinish || BonusLevel::Instance) return;
    RemoveWeapon();
    _isDead = true;
    StopAllRoutines();
    CancelInvoke("Finish");
    _finishWaitsForLanding = false;
    if (UI* ui = UI::Instance.get()) ui->OpenRevivalScreen();
}

void Player::Revive() {
    UI* ui = UI::Instance.get();
    if (UIBody* body = ui ? ui->UIBody.get() : nullptr) body->ResetParts();
    if (game::PartsManager* parts = _partsManager.get())
        for (PartOfBody* part : parts->Parts())
            if (part) part->ResetPart();
    _isDead = false;
    _isFinish = false;
    if (engine::Component* joystick = _joystick.get()) joystick->SetEnabled(true);
    _isJoystickEnable = true;
    InitializePartsOfBody();
    if (ReturnOverFinishFloor(_finishPositionY - 1))
        engine::Log::Debug("Player: revived below the finish floor; back over it");
    // The finish trigger reports only entries: a body that reached the floor while dead already
    // lies inside it and would wait there for ever.
    if (InsideFinish()) {
        engine::Log::Debug("Player: revived inside the finish zone; the finish goes on");
        EnterFinish();
    }
}

// ---------------------------------------------------------------- finish and cannon

void Player::Finish() {
    if (_isFall) {
        // A hard landing in the last second: run again once the fall flag clears, so a level always ends.
        _finishWaitsForLanding = true;
        return;
    }
    _finishWaitsForLanding = false;
    if (UI* ui = UI::Instance.get()) ui->SetSpeedometer(0, 0);
    StartRoutine(ChargeCannon());
}

void Player::NotFall() {
    Human::NotFall();
    if (_finishWaitsForLanding && !_isDead) Finish();
}

engine::Routine Player::ChargeCannon() {
    General* hub = General::Instance.get();
    game::PartsManager* parts = _partsManager.get();
    // 1. The camera turns to the cannon.
    if (hub)
        if (Cannon* cannon = hub->Cannon.get()) cannon->StartCharge();
    co_await engine::Wait(1);

    // 2-4. The assembly animation takes the body's current look and carries it into the cannon.
    hub = General::Instance.get();
    parts = _partsManager.get();
    Parts* animation = nullptr;
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    if (hub && pelvis) {
        const float yaw = pelvis->transform().eulerAngles().y;
        animation = hub->TakePartsAnimation(pelvis->transform().position(), engine::math::Euler(0, yaw, 0));
    }
    if (animation) {
        animation->Initialize();
        auto list = parts->Parts();
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            engine::SkinnedMeshRenderer* r = list[static_cast<std::size_t>(i)] ? list[static_cast<std::size_t>(i)]->CurrentRenderer() : nullptr;
            if (!r) continue;
            animation->ChangeMesh(i, r->sharedMesh());
            animation->ChangeMaterials(i, r->sharedMaterials);
        }
        KeepChargedCallback();
        animation->Callback = std::move(_whenCharged);
        animation->Play();
    }
    // 5. The ragdoll rests hidden while its copy flies.
    DisableRagdoll();
    if (parts) parts->Hide();
    if (!animation) {
        engine::Log::Debug("No assembly animation: the body goes straight into the cannon");
        EndChargeCannon();
    }
}

void Player::EndChargeCannon() {
    if (game::PartsManager* parts = _partsManager.get()) parts->Show();
    GroupParts();
    if (General* hub = General::Instance.get())
        if (Cannon* cannon = hub->Cannon.get()) cannon->Charged();
}

void Player::GroupParts() {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return;
    auto list = parts->Parts();
    int deepest = 0;
    for (PartOfBody* p : list)
        if (p) deepest = std::max(deepest, p->ConnectedCount());
    // Deepest first, so each part is re-attached before its parent.
    for (int level = deepest; level >= 0; --level)
        for (PartOfBody* p : list)
            if (p && p->ConnectedCount() == level) p->Group();
}

float Player::ShotFlightTime(float upSpeed, float height, float gravity) {
    if (!(gravity > 0)) return 0;
    // Up, over the top and down past the start by `height`: y(t) = -height.
    const float reach = upSpeed * upSpeed + 2 * gravity * height;
    return std::max((upSpeed + std::sqrt(std::max(reach, 0.0f))) / gravity, 0.0f);
}

void Player::ThrowFromCannon(const Vector3& velocity) {
    EnableRagdoll();
    game::PartsManager* parts = _partsManager.get();
    if (parts)
        for (PartOfBody* p : parts->Parts())
            if (p) p->ChangeVelocity(velocity * engine::Random::Range(0.9f, 1.1f));
    PartOfBody* pelvis = parts ? parts->Part(0) : nullptr;
    const float height = (pelvis ? pelvis->transform().position().y : transform().position().y) - _finishPositionY;
    StartRoutine(DanceAfterStop(ShotFlightTime(velocity.y, height, -engine::Physics::gravity().y)));
}

engine::Routine Player::DanceAfterStop(float flightSeconds) {
    // 1. Wait until the pelvis is simulated and has come to rest.
    auto moving = [this] {
        game::PartsManager* parts = _partsManager.get();
        PartOfBody* pelvis = parts ? parts->Part(0) : nullptr;
        return pelvis && (pelvis->IsKinematic() || engine::math::Magnitude(pelvis->RigigbodyVelocity()) > 0.4f);
    };
    // A body that never settles (still held kinematic, or rolling on for ever) must not keep the
    // level from ending: kMaxCannonRestWait after it should have come down it dances where it is.
    // The wait counts from the landing, not the shot: a full shot is some 10 s in the air.
    const float since = engine::Time::time();
    while (moving()) {
        if (engine::Time::time() - since > flightSeconds + kMaxCannonRestWait) {
            engine::Log::Debug("Player: still moving ", kMaxCannonRestWait, " s after the shot body came down (",
                               engine::Time::time() - since, " s after the cannon shot); the finish goes on");
            break;
        }
        co_await engine::EndOfFrame();
    }
    // 2. Win music.
    PlaySound(Sound::WinMusic);
    co_await engine::Wait(1);
    // 3. The camera stops following; stand up at the finish height and dance.
    if (General* hub = General::Instance.get())
        if (CameraFollow* rig = hub->Camera.get())
            if (engine::VirtualCamera* current = rig->CurrentVirtualCamera()) current->follow = nullptr;
    if (engine::Animator* a = _animator.get()) a->SetInteger("state", engine::Random::Range(11, 13));
    DisableRagdoll();
    transform().SetLocalEulerAngles({0, 180, 0});
    Vector3 p = transform().position();
    transform().SetPosition({p.x, _finishPositionY, p.z});
    if (General* hub = General::Instance.get())
        if (FinishPoint* finish = hub->FinishPoint.get()) finish->ActivateRain();
    co_await engine::Wait(1);
    // 4. The finish panel.
    if (UI* ui = UI::Instance.get()) ui->OpenFinishPanel();
}

// ---------------------------------------------------------------- weapons

void Player::EquipWeapon(WeaponEquipper::Weapons weaponType) {
    if (_isUsingWeapon) RemoveWeapon();
    if (engine::Animator* a = _animator.get()) a->SetEnabled(false);
    if (WeaponEquipper* equipper = _weaponEquipper.get()) {
        // A kind without a weapon ends the request here: the player carries nothing.
        if (!equipper->EquipWeapon(weaponType)) return;
        equipper->SetupCurrentWeapons(this, _animator.get(), _leftHandWeaponParent.get(), _rightHandWeaponParent.get());
    }
    _isUsingWeapon = true;
    EnableSpeedUp();
}

void Player::SetupWeaponForAttack() {
    // 1. Animated, at the weapon's fall limit.
    if (engine::Animator* a = _animator.get()) a->SetEnabled(true);
    _currentMaxFallSpeed = _maxFallSpeedWithWeapon;
    // 2. The root's own body carries the player on, at the steered body's velocity.
    engine::Rigidbody* main = _mainRigidbody.get();
    if (engine::Rigidbody* steered = _currentRigidbodyToMove.get())
        if (main) main->SetVelocity(steered->velocity());
    if (main) _currentRigidbodyToMove = main;
    // 3. The root collides and falls.
    if (engine::Collider* c = _mainBodyCollider.get()) c->SetEnabled(false);
    if (main) {
        main->SetIsKinematic(false);
        main->SetUseGravity(true);
    }
    // 4. The root now drags itself: the connector follows the main body.
    if (ParentConnector* connector = _parentConnector.get()) connector->SetTarget(main ? &main->transform() : nullptr);
}

void Player::RemoveWeapon() {
    // 1. Back to the plain pose; the weapon goes.
    if (engine::Animator* a = _animator.get()) a->SetInteger("state", 0);
    _isUsingWeapon = false;
    if (WeaponEquipper* equipper = _weaponEquipper.get()) equipper->DestroyWeapon();
    // 2-4. Normal limits, awake, followed, game panel.
    DisableSpeedUp();
    UnfreezeCharacter();
    FollowWithCamera();
    if (UI* ui = UI::Instance.get()) ui->ShowGamePanel();
    // 5. The pelvis is steered again, carrying on at the current body's velocity.
    game::PartsManager* parts = _partsManager.get();
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    if (engine::Rigidbody* steered = _currentRigidbodyToMove.get())
        if (pelvis) pelvis->SetRigigbodyVelocity(steered->velocity());
    if (pelvis) _currentRigidbodyToMove = pelvis->Rigidbody();
    // 6. The root's own body rests.
    if (engine::Collider* c = _mainBodyCollider.get()) c->SetEnabled(false);
    if (engine::Rigidbody* main = _mainRigidbody.get()) {
        main->SetIsKinematic(true);
        main->SetUseGravity(false);
    }
    _currentMaxFallSpeed = _maxFallSpeed;
    // 7. The root follows the pelvis; the body is a ragdoll.
    if (ParentConnector* connector = _parentConnector.get())
        connector->SetTarget(pelvis ? &pelvis->transform() : nullptr);
    EnableRagdoll();
}

// ---------------------------------------------------------------- freezing and clones

void Player::FreezeCharacter() {
    Human::FreezeCharacter();
    _isJoystickEnable = false;
}

void Player::UnfreezeCharacter() {
    Human::UnfreezeCharacter();
    _isJoystickEnable = true;
}

bool Player::ReturnOverFinishFloor(float belowHeight) {
    PartOfBody* pelvis = _partsManager ? _partsManager->Pelvis() : nullptr;
    if (!pelvis || pelvis->transform().position().y >= belowHeight) return false;
    General* hub = General::Instance.get();
    const Vector3 centre = hub && hub->FinishPoint ? hub->FinishPoint->transform().position() : Vector3(0);
    const Vector3 at = pelvis->transform().position();
    const Vector3 over{centre.x + std::clamp(at.x - centre.x, -kFinishFloorReach, kFinishFloorReach),
                       _finishPositionY + 10,
                       centre.z + std::clamp(at.z - centre.z, -kFinishFloorReach, kFinishFloorReach)};
    MoveBody(over - at);
    ResetVelocity();
    return true;
}

void Player::MoveBody(const Vector3& offset) {
    game::PartsManager* parts = _partsManager.get();
    if (!parts) return;
    std::vector<PartOfBody*> list;
    std::vector<Vector3> at;
    for (PartOfBody* p : parts->Parts())
        if (p && !p->IsCut()) {
            list.push_back(p);
            at.push_back(p->transform().position());
        }
    // Parents come before their children in the list, so each part ends where it should.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->transform().SetPosition(at[i] + offset);
}

void Player::Nudge(const Vector3& velocity, float seconds) {
    if (game::PartsManager* parts = _partsManager.get())
        for (PartOfBody* p : parts->Parts())
            if (p && !p->IsCut()) p->ChangeVelocity(velocity);
    _steerAgainAt = engine::Time::time() + seconds;
}

void Player::ResetVelocity() {
    if (game::PartsManager* parts = _partsManager.get())
        for (PartOfBody* p : parts->Parts())
            if (p) p->ChangeVelocity(Vector3(0));
}

engine::Routine Player::Cloning(float time) {
    float value = 0;
    while (true) {
        co_await engine::NextFrame();
        value += time > 0 ? engine::Time::deltaTime() / time : 1;
        if (value >= 1) break;
        transform().SetLocalScale(Vector3(value));
    }
    transform().SetLocalScale(Vector3(1));
}

}  // namespace game
