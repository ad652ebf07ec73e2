#include "combat/Shotgun.h"

#include <algorithm>

#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/Player.h"
#include "combat/CombatEvents.h"
#include "combat/CutSceneSteps.h"
#include "combat/SlowMoManager.h"
#include "combat/TargetPoint.h"
#include "combat/WeaponCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace game {

using engine::Vector3;

void Shotgun::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("bulletBase", bulletBase);
    f("hitVFX", hitVFX);
    f("shootVFX", shootVFX);
    f("shootDelay", shootDelay);
    f("bulletReachTime", bulletReachTime);
    f("shootsCount", shootsCount);
}

// Three shots: a flash at the muzzle under the gun and a hit at the target part for each.
void Shotgun::Prepare() {
    PrepareEffect(shootVFX.get(), 3, &transform());
    PrepareEffect(hitVFX.get(), 3);
    _targetParts.reserve(5);
    // Copies of the slug made as a shot would make them, waiting inactive as the slug waits in the
    // gun. (Parked awake instead, a shot would register no body either, but the slugs then meet the
    // enemy's parts a step apart from a new one's and the fight ends otherwise.)
    if (engine::GameObject* base = bulletBase.get(); base && _slugs.empty())
        for (int i = 0; i < 3; ++i) _slugs.emplace_back(&engine::Instantiate(*base, nullptr));
}

void Shotgun::OnDestroy() {
    // The slugs never shot go with the gun; those shot live their own life as before.
    for (std::size_t i = _slugsTaken; i < _slugs.size(); ++i)
        if (engine::GameObject* slug = _slugs[i].get()) engine::Destroy(*slug);
}

// The next slug made ahead, placed as instantiating the waiting one at the muzzle would place a
// new one; a new one when none is left.
engine::GameObject* Shotgun::TakeSlug(const Vector3& muzzle) {
    while (_slugsTaken < _slugs.size()) {
        engine::GameObject* slug = _slugs[_slugsTaken++].get();
        if (!slug) continue;
        slug->transform().SetPosition(muzzle);
        slug->transform().SetRotation(engine::math::Identity());
        return slug;
    }
    engine::GameObject* base = bulletBase.get();
    return base ? &engine::Instantiate(*base, muzzle, engine::math::Identity(), nullptr) : nullptr;
}

void Shotgun::Hit() {
    Weapon::Hit();
    StartRoutine(AttackProcess());
}

engine::Routine Shotgun::AttackProcess() {
    // 1.
    co_await engine::Wait(0.1f);
    // 2. The enemy held ready and framed; the parts to shoot at.
    if (engine::AudioSource* source = Audio()) source->clip = _shootAudio;
    _targetParts.clear();
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        cuttableEnemy = enemy;
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, shootDelay);
        if (WeaponCamera* camera = Camera()) camera->SetCameraTarget(&enemy->transform(), true);
        for (int i : {9, 1, 12, 4, 0}) _targetParts.emplace_back(EnemyPart(enemy, i));
    }
    // 3-4. A shot at every other target part; after each, slow motion, and the part shot with the
    // one after it are knocked off (none after the last).
    const int count = static_cast<int>(_targetParts.size());
    for (int i = 0; i < count; i += 2) {
        if (PartOfBody* target = _targetParts[static_cast<std::size_t>(i)].get()) Shoot(target->transform());
        co_await engine::Wait(shootDelay);
        if (SlowMoManager* slowMo = SlowMoManager::Instance.get()) slowMo->ActivateSlowMo(0.2f, 0, shootDelay);
        if (i != count - 1)
            for (int k : {i, i + 1})
                if (PartOfBody* part = _targetParts[static_cast<std::size_t>(k)].get()) part->CutCurrentPart();
    }
    co_await engine::Wait(std::max(0.0f, bulletReachTime - shootDelay));
    // 5. The blast.
    DestroyEnemy();
    co_await engine::Wait(0.5f);
    if (game::Player* player = Player()) player->RemoveWeapon();
    // What is left of the enemy goes with the weapon (no target point stays behind in the air).
    if (game::Enemy* enemy = cuttableEnemy.get()) engine::Destroy(enemy->gameObject());
    Destroy();
}

Bullet* Shotgun::Shoot(engine::Transform& target) {
    engine::GameObject* base = bulletBase.get();
    const Vector3 muzzle = base ? base->transform().position() : transform().position();
    // The flash sprays along its +y: turned to run out of the barrel (+z).
    SpawnEffect(shootVFX.get(), muzzle, transform().rotation() * engine::math::Euler({90, 0, 0}), &transform());
    PlayClip(Audio());
    CombatEvents::Report({"shot", "Shotgun", -1, muzzle});
    engine::GameObject* bullet = TakeSlug(muzzle);
    if (!bullet) return nullptr;
    bullet->SetActive(true);
    StartRoutine(BulletLifeRoutine(bullet, &target));
    return bullet->GetComponent<Bullet>();
}

engine::Routine Shotgun::BulletLifeRoutine(engine::Ref<engine::GameObject> bullet, engine::Ref<engine::Transform> target) {
    float t = 0;
    while (t < bulletReachTime) {
        // A bullet that touched a part on the way has set itself off.
        if (!bullet || !target) break;
        engine::GameObject* base = bulletBase.get();
        const Vector3 from = base ? base->transform().position() : transform().position();
        bullet->transform().SetPosition(from + (target->position() - from) * std::clamp(t / bulletReachTime, 0.0f, 1.0f));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    if (!bullet) co_return;
    if (engine::Transform* at = target.get()) {
        TargetPoint* point = Target();
        SpawnEffect(hitVFX.get(), at->position(), engine::math::Identity(), point ? &point->transform() : nullptr);
    }
    engine::Destroy(*bullet);
}

void Shotgun::DestroyEnemy() {
    if (isEnemyDestroyed) return;
    isEnemyDestroyed = true;
    if (game::Enemy* enemy = cuttableEnemy.get()) {
        enemy->Explode(enemy->transform().position(), 4, -5);
        CombatEvents::Report({"explosion", "Shotgun", -1, enemy->transform().position()});
    }
}

}  // namespace game
