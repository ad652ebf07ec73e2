/*
 * Plays the can attack as one timed sequence, from placing the enemy to removing the weapon. Hit
 * starts AttackProcess, which stores the enemy in targetEnemy, throws the can, and calls
 * IgniteEnemy and later DestroyEnemy; both read the enemy from that field. IgniteEnemy starts a
 * separate IgnitePart routine for each chosen part, so the fires run side by side while the main
 * sequence keeps its own clock. The parts therefore have to be looked up again after each wait.
 */
#include "combat/Canister.h"

#include <algorithm>
#include <cmath>

#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/CombatEvents.h"
#include "combat/CutSceneSteps.h"
#include "combat/WeaponCamera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Vector3;

void Canister::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("canisterModel", canisterModel);
    f("canisterTarget", canisterTarget);
    f("burnVFX", burnVFX);
    f("explosionVFX", explosionVFX);
    f("skinBurnEffect", skinBurnEffect);
    f("fireScaleMin", fireScaleMin);
    f("fireScaleMax", fireScaleMax);
    f("birningPartsCount", birningPartsCount);
    f("canisterThrowDelay", canisterThrowDelay);
    f("canisterFlyDuration", canisterFlyDuration);
    f("canisterRotation", canisterRotation);
    f("partBurnDurationMin", partBurnDurationMin);
    f("partBurnDurationMax", partBurnDurationMax);
    f("fireAppearDurationMin", fireAppearDurationMin);
    f("fireAppearDurationMax", fireAppearDurationMax);
    f("fireDieDuration", fireDieDuration);
    f("enemyDestroyDelay", enemyDestroyDelay);
}

// Rounds a fractional count up and caps it at the parts there are: 2.5 gives 3 of 10 parts, but 2
// when only 2 exist. The negated test also turns a NaN count into 0, before the cast to int.
int Canister::BurningParts(float count, int parts) {
    if (!(count > 0)) return 0;
    return std::min(parts, static_cast<int>(std::ceil(count)));
}

void Canister::Hit() { StartRoutine(AttackProcess()); }

// Each step checks its own objects, so a missing enemy, camera or model leaves out that step while
// the waits and the weapon's removal at the end still run.
engine::Routine Canister::AttackProcess() {
    // 1. The enemy comes into place with the can's landing point on it, framed by the camera.
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        targetEnemy = enemy;
        if (engine::Transform* landing = canisterTarget.get()) {
            landing->SetParent(&enemy->transform(), true);
            landing->SetLocalPosition(Vector3(0));
        }
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, canisterThrowDelay);
        if (WeaponCamera* camera = Camera()) camera->SetCameraTarget(&enemy->transform(), true);
    }
    co_await engine::Wait(canisterThrowDelay);
    // 2. The throw: the can tumbles through the air onto the enemy.
    if (engine::Animator* a = PlayerAnimator()) a->SetTrigger(ATTACK_TRIGGER);
    if (engine::GameObject* can = canisterModel.get()) {
        engine::Tweens::LocalRotate(can->transform(), canisterRotation, canisterFlyDuration, engine::RotateMode::LocalAxisAdd);
        if (engine::Transform* landing = canisterTarget.get()) {
            // The can keeps its world position as it changes parent, so the move starts where it
            // was. Its goal is the landing point's local zero, which lets it follow the enemy if
            // that moves during the flight.
            can->transform().SetParent(landing, true);
            engine::Tweens::LocalMove(can->transform(), Vector3(0), canisterFlyDuration);
        }
    }
    // Real time, as is the wait before the final blast, so slow motion does not stretch them; the
    // wait before the throw follows game time.
    co_await engine::WaitRealtime(canisterFlyDuration);
    // 3. The burst; the fire takes hold.
    if (engine::GameObject* can = canisterModel.get()) can->SetActive(false);
    IgniteEnemy();
    PlayClip(Audio(), _audioClip);
    co_await engine::WaitRealtime(enemyDestroyDelay);
    // 4. The final blast.
    DestroyEnemy();
    if (game::Player* player = Player()) player->RemoveWeapon();
    if (game::Enemy* enemy = targetEnemy.get()) enemy->transform().SetParent(nullptr, true);
    Destroy();
}

// The burst where the can lands and the blast at the enemy.
void Canister::Prepare() { PrepareEffect(explosionVFX.get(), 2); }

void Canister::IgniteEnemy() {
    // 1. The burst where the can landed.
    engine::GameObject* can = canisterModel.get();
    // The can was switched off just before, but its transform still gives the landing place;
    // without a can the weapon's own position serves.
    const Vector3 at = can ? can->transform().position() : transform().position();
    SpawnEffect(explosionVFX.get(), at, engine::math::Identity(), nullptr);
    CombatEvents::Report({"burst", "Canister", -1, at});
    game::Enemy* enemy = targetEnemy.get();
    game::PartsManager* parts = enemy ? enemy->PartsManager() : nullptr;
    if (!parts) return;
    // 2-3. A shuffled few parts catch fire, the first two at once, the rest after random delays.
    ShuffleArray(parts->_parts);
    // The shuffle reorders the enemy's own part list, so taking the first entries gives a random
    // choice without repeats. Indices into that list mean something else from here on.
    const int burning = BurningParts(birningPartsCount, static_cast<int>(parts->_parts.size()));
    for (int i = 0; i < burning; ++i) {
        const float delay = i < 2 ? 0 : engine::Random::Range(fireAppearDurationMin, fireAppearDurationMax);
        const float duration = engine::Random::Range(partBurnDurationMin, partBurnDurationMax);
        // The part's own bone burns (its parent bone would take a sound limb with it).
        PartOfBody* part = parts->_parts[static_cast<std::size_t>(i)].get();
        // An empty entry uses up its turn, so fewer parts than `burning` may catch fire.
        if (part) StartRoutine(IgnitePart(&part->transform(), delay, duration));
    }
}

// Holds the part by a Ref, because it may be destroyed during the waits; the pointer is fetched
// again after each one, and the routine stops or skips its last step when it is gone.
engine::Routine Canister::IgnitePart(engine::Ref<engine::Transform> partTransform, float delay, float duration) {
    // 1.
    co_await engine::Wait(delay);
    engine::Transform* t = partTransform.get();
    if (!t) co_return;
    // 2. A fire grows on the part.
    if (engine::ParticleSystem* templ = burnVFX.get()) {
        engine::GameObject& fire = engine::Instantiate(templ->gameObject(), nullptr);
        // Set to zero while the fire is detached and before it is switched on, so it grows from
        // nothing to its random size in 0.15 s.
        fire.transform().SetLocalScale(Vector3(0));
        fire.transform().SetParent(t, false);
        fire.transform().SetLocalPosition(Vector3(0));
        fire.transform().SetEulerAngles(Vector3(0));
        engine::Tweens::Scale(fire.transform(), engine::Random::Range(fireScaleMin, fireScaleMax), 0.15f);
        fire.SetActive(true);
        if (auto* particles = fire.GetComponent<engine::ParticleSystem>()) particles->Play();
    }
    // Stays -1 when the part is no longer in the enemy's list. Otherwise it is the part's place in
    // the shuffled list.
    int index = -1;
    if (game::PartsManager* parts = targetEnemy ? targetEnemy->PartsManager() : nullptr)
        for (std::size_t k = 0; k < parts->_parts.size(); ++k)
            if (parts->_parts[k].get() && &parts->_parts[k]->transform() == t) index = static_cast<int>(k);
    CombatEvents::Report({"fire", "Canister", index, t->position()});
    // 3-5. It burns, shrinks away and is gone.
    co_await engine::Wait(duration);
    if (!(t = partTransform.get())) co_return;
    engine::Tweens::Scale(*t, 0.0f, fireDieDuration);
    co_await engine::Wait(fireDieDuration);
    // The fire is a child of the part, so switching the part off hides both.
    if ((t = partTransform.get())) t->gameObject().SetActive(false);
}

void Canister::DestroyEnemy() {
    game::Enemy* enemy = targetEnemy.get();
    if (!enemy) return;
    // 1-2. The blast at the enemy.
    const Vector3 centre = enemy->transform().position();
    SpawnEffect(explosionVFX.get(), centre, engine::math::Identity(), nullptr);
    CombatEvents::Report({"explosion", "Canister", -1, centre});
    // Taken off its parent first, because the enemy has to last another fireDieDuration while
    // AttackProcess goes on to destroy the weapon.
    enemy->transform().SetParent(nullptr, true);
    // 3. Every part thrown and shrinking.
    if (game::PartsManager* parts = enemy->PartsManager())
        for (auto& ref : parts->_parts) {
            PartOfBody* part = ref.get();
            if (!part) continue;
            if (engine::Rigidbody* body = part->GetComponent<engine::Rigidbody>()) {
                body->SetIsKinematic(false);  // an animated part would not move at all
                body->SetUseGravity(true);
                body->SetDrag(0.4f);
                // VelocityChange leaves mass out, so light and heavy parts are thrown alike. It
                // comes after kinematic is switched off, since a kinematic body ignores forces.
                body->AddExplosionForce(2, centre, 1.5f, -2, engine::ForceMode::VelocityChange);
            }
            engine::Tweens::Scale(part->transform(), 0.0f, fireDieDuration);
        }
    // 4.
    engine::Destroy(enemy->gameObject(), fireDieDuration);
}

}  // namespace game
