/*
 * Turns the weapon into the player's right hand and plays the attack that tears off the enemy's
 * left arm, kicks the enemy away and blows it up. Initialize hides the real hand and hangs the
 * weapon on the forearm; Hit starts Attacking, which runs the whole scene on fixed waits; Destroy
 * shows the hand again. The torn arm is a separate copy held in _enemyPart, which both Attacking
 * and Destroy clear away. Attacking carries endPosition and kickRotation from the kick through the
 * later steps.
 */
#include "combat/EnemyLimb.h"

#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/CombatEvents.h"
#include "combat/CutSceneSteps.h"
#include "combat/WeaponCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Vector3;

void EnemyLimb::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_puffParticles", _puffParticles);
    f("_bloodParticles", _bloodParticles);
    f("_startPosition", _startPosition);
    f("_startRotation", _startRotation);
    f("_enemyLimbLocalPosition", _enemyLimbLocalPosition);
    f("_enemyLimbEulerAngles", _enemyLimbEulerAngles);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("_limbPrefabs", _limbPrefabs);
    f("_kickAdditionAngle", _kickAdditionAngle);
    f("_kickEnemyPosition", _kickEnemyPosition);
    f("_kickEnemyRotation", _kickEnemyRotation);
    f("_enemyPart", _enemyPart);
}

// Null when the player, its parts manager or the part is missing; callers then skip the step or
// fall back to the weapon's own pose.
engine::Transform* EnemyLimb::PlayerPart(int index) const {
    game::Player* player = Player();
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    PartOfBody* part = parts ? parts->Part(index) : nullptr;
    return part ? &part->transform() : nullptr;
}

// Hiding works in whatever state the hand is; only showing it again is conditional.
void EnemyLimb::ShowPlayerHand(bool on) {
    game::Player* player = Player();
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    PartOfBody* hand = parts ? parts->Part(14) : nullptr;
    // A hand that broke or was cut meanwhile shows what it shows now, not its skin again.
    if (!hand || (on && (hand->IsSkeletion() || hand->IsCut()))) return;
    if (engine::SkinnedMeshRenderer* skin = hand->SkinnedRenderer.get()) skin->SetEnabled(on);
}

void EnemyLimb::Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                           ConnectableParts partToConnect) {
    // 1-2.
    Weapon::Initialize(player, animator, parent, partToConnect);
    // Attacking plays this clip at the kick by calling PlayClip without one; the explosion clip
    // replaces it on the source afterwards.
    if (engine::AudioSource* source = Audio()) source->clip = _audioClip;
    // 3-4. The weapon is the right hand now, on the forearm.
    ShowPlayerHand(false);
    if (engine::Transform* forearm = PlayerPart(13)) {
        // The parent comes first because the start position and angles are in the forearm's space.
        // Without a forearm the weapon stays where the base class put it.
        transform().SetParent(forearm, true);
        transform().SetLocalPosition(_startPosition);
        transform().SetLocalEulerAngles(_startRotation);
    }
}

// The blood at the tear (under the player's hand) and the puff of the blast (under the player).
void EnemyLimb::Prepare() {
    PrepareEffect(_bloodParticles.get(), 1);
    PrepareEffect(_puffParticles.get(), 1, PlayerTransform());
}

void EnemyLimb::Hit() { StartRoutine(Attacking()); }

engine::Routine EnemyLimb::Attacking() {
    // 1. The grabbing hand reaches out; the enemy held ready.
    transform().SetLocalPosition(_rightHandLocalPosition);
    transform().SetLocalEulerAngles(_rightHandLocalRotation);
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        _enemy = enemy;
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, 0.1f);
    }
    co_await engine::Wait(0.2f);
    // 2. The grab.
    Weapon::Hit();
    if (auto* own = GetComponent<engine::Animator>()) own->SetEnabled(true);
    co_await engine::Wait(0.145f);
    // 3. Tear and kick.
    Vector3 endPosition(0);
    Vector3 kickRotation(0);
    engine::Transform* hand = PlayerPart(14);
    game::Player* player = Player();
    game::Enemy* enemy = _enemy.get();
    // Without a hand the blood appears at the weapon itself, with no parent.
    SpawnEffect(_bloodParticles.get(), hand ? hand->position() : transform().position(),
                hand ? hand->rotation() : transform().rotation(), hand);
    if (enemy) {
        game::PartsManager* parts = enemy->PartsManager();
        // The skin number picks the arm from _limbPrefabs, and 0 stands in when there is no parts
        // manager. With three entries, skin 3 is out of range and gets entry 0; an empty list
        // gives no arm at all.
        const int skin = parts ? static_cast<int>(parts->CurrentSkin()) : 0;
        engine::GameObject* limb = skin >= 0 && skin < static_cast<int>(_limbPrefabs.size())
                                       ? _limbPrefabs[static_cast<std::size_t>(skin)].get()
                                       : nullptr;
        // A skin missing from the list tears off the first skin's arm rather than nothing.
        if (!limb && !_limbPrefabs.empty()) limb = _limbPrefabs.front().get();
        if (limb && hand) {
            engine::GameObject& arm = engine::Instantiate(*limb, hand);
            arm.transform().SetLocalPosition(_enemyLimbLocalPosition);
            arm.transform().SetLocalEulerAngles(_enemyLimbEulerAngles);
            arm.SetActive(true);
            // Kept so that the arm can be thrown in step 5 and still be removed if the weapon is
            // destroyed before step 6.
            _enemyPart = &arm;
        }
        // The enemy's own left arm is only hidden, not cut, so that the copy in the player's hand
        // seems to be it. This happens even when no copy could be made.
        for (int i : {9, 10, 11})
            if (PartOfBody* part = EnemyPart(enemy, i))
                if (engine::SkinnedMeshRenderer* skinPiece = part->SkinnedRenderer.get()) skinPiece->SetEnabled(false);
        // Read before the kick tween is started, as it scales the position where the enemy was
        // held: (0, 0, 1) gives (0, 0, 4.7). It stays zero when there is no enemy, and the
        // player's spring back then covers no distance.
        endPosition = enemy->transform().localPosition() * 4.7f;
        engine::Tweens::LocalMove(enemy->transform(), _kickEnemyPosition, 0.44f);
        engine::Tweens::LocalRotate(enemy->transform(), _kickEnemyRotation, 0.44f, engine::RotateMode::Fast);
    }
    if (player) {
        // The angle is added to the player's present pitch: 30 on top of (10, 90, 0) gives (40,
        // 90, 0). Step 4 turns to this same stored target, so the angle is not added twice.
        kickRotation = player->transform().eulerAngles() + Vector3(1, 0, 0) * _kickAdditionAngle;
        engine::Tweens::Rotate(player->transform(), kickRotation, 0.2f);
    }
    PlayClip(Audio());
    // Slightly longer than the 0.44 s kick tweens, so they are over before step 4 starts another
    // move on the enemy.
    co_await engine::Wait(0.45f);
    // 4. The kick lands: the enemy flies off, seen by the shotgun's camera.
    if (WeaponCamera* camera = Camera()) camera->Activate(WeaponEquipper::Weapons::Shotgun);
    // Enemy and player are fetched again after each wait, here and below, because either may have
    // been destroyed while the routine was suspended, leaving the old pointer dangling.
    if ((enemy = _enemy.get())) engine::Tweens::LocalMove(enemy->transform(), endPosition, 0.4f);
    if ((player = Player())) engine::Tweens::Rotate(player->transform(), kickRotation, 0.1f);
    co_await engine::Wait(0.4f);
    // 5. The player springs back; the torn arm flies after the enemy.
    if ((player = Player())) {
        player->DisableRagdoll();
        // The player moves against the enemy's flight: from (0, 1, 10) with endPosition (0, 0,
        // 4.7) it goes to (0, 1, 5.3).
        engine::Tweens::Move(player->transform(), player->transform().position() - endPosition, 0.19f);
        if (engine::GameObject* arm = _enemyPart.get()) {
            // Moved from the hand to the player first, so that endPosition is taken in the
            // player's space. The flight is set to 0.6 s, but step 6 removes the arm after the 0.4
            // s wait.
            arm->transform().SetParent(&player->transform(), true);
            engine::Tweens::LocalMove(arm->transform(), endPosition, 0.6f);
        }
    }
    co_await engine::Wait(0.4f);
    // 6. The enemy explodes.
    PlayClip(Audio(), _explosionAudioClip);
    if ((enemy = _enemy.get())) {
        const Vector3 at = enemy->transform().position();
        enemy->Explode(at, 2, 1.5f);
        CombatEvents::Report({"explosion", "EnemyLimb", -1, at});
        // The puff keeps its template's rotation, whichever way the enemy or the player is turned.
        if ((player = Player())) SpawnEffect(_puffParticles.get(), at, _puffParticles ? _puffParticles->transform().rotation()
                                                                                       : engine::math::Identity(),
                                             &player->transform());
    }
    if (engine::GameObject* arm = _enemyPart.get()) engine::Destroy(*arm);
    co_await engine::Wait(0.3f);
    // 7. The weapon off; what is left of the enemy goes too.
    if ((player = Player())) player->RemoveWeapon();
    if ((enemy = _enemy.get())) {
        enemy->transform().SetParent(nullptr, true);
        engine::Destroy(enemy->gameObject());
    }
    Destroy();
}

// Also covers an end in the middle of the attack, when the torn arm is still out. The hand hidden
// by Initialize comes back here, before the base class ends the weapon.
void EnemyLimb::Destroy() {
    if (engine::GameObject* arm = _enemyPart.get()) engine::Destroy(*arm);
    ShowPlayerHand(true);
    Weapon::Destroy();
}

}  // namespace game
