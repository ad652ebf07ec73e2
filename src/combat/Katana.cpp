#include "combat/Katana.h"

#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/CutSceneSteps.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "save/BodyPartIndex.h"

namespace game {

void Katana::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("_slicerCollider", _slicerCollider);
    f("_bloodParticles", _bloodParticles);
}

void Katana::Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                        ConnectableParts partToConnect) {
    Weapon::Initialize(player, animator, parent, partToConnect);
    if (engine::AudioSource* source = Audio()) source->clip = _sliceSound;
}

// Blood at each of the four cuts.
void Katana::Prepare() {
    PrepareEffect(_bloodParticles.get(), 4, PlayerTransform());
    _colliders.reserve(kBodyPartCount);  // the held enemy's part colliders
}

void Katana::Hit() { StartRoutine(CutParts()); }

void Katana::PlayParticles(engine::Transform* parent, const engine::Vector3& position, const engine::Quaternion& rotation) {
    SpawnEffect(_bloodParticles.get(), position, rotation, parent);
}

void Katana::BloodAt(int part) {
    game::Player* player = Player();
    SpawnEffectAtPart(_bloodParticles.get(), _cuttableEnemy.get(), part, player ? &player->transform() : nullptr);
}

engine::Routine Katana::CutParts() {
    // 1. No colliders yet, the blade not cutting.
    _colliders.clear();
    if (engine::Collider* slicer = _slicerCollider.get()) slicer->SetEnabled(false);
    co_await engine::Wait(0.01f);
    // 2. The enemy held ready; its part colliders off (the katana cuts by hand, not by touch).
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        _cuttableEnemy = enemy;
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, 0.15f);
        if (game::PartsManager* parts = enemy->PartsManager())
            for (PartOfBody* part : parts->Parts())
                if (auto* c = part ? part->GetComponent<engine::Collider>() : nullptr) _colliders.emplace_back(c);
        for (auto& c : _colliders) c->SetEnabled(false);
    }
    if (engine::Collider* slicer = _slicerCollider.get()) slicer->SetEnabled(true);
    co_await engine::Wait(0.15f);
    // 3. The swing.
    Weapon::Hit();
    co_await engine::Wait(0.25f);
    // 4. The left arm.
    CutEnemyParts(_cuttableEnemy.get(), {9, 10, 11});
    PlayClip(Audio());
    BloodAt(9);
    co_await engine::Wait(0.6f);
    // 5. The right arm.
    CutEnemyParts(_cuttableEnemy.get(), {12, 13, 14});
    BloodAt(13);
    co_await engine::Wait(0.6f);
    // 6. Head and torso.
    BloodAt(8);
    CutEnemyParts(_cuttableEnemy.get(), {8, 7});
    PlayClip(Audio());
    co_await engine::Wait(0.4f);
    // 7. Pelvis and legs.
    BloodAt(0);
    CutEnemyParts(_cuttableEnemy.get(), {0, 1, 2, 3, 4, 5, 6});
    PlayClip(Audio());
    co_await engine::Wait(0.45f);
    // 8. The weapon off, what is left of the enemy gone.
    if (game::Player* player = Player()) player->RemoveWeapon();
    if (game::Enemy* enemy = _cuttableEnemy.get()) {
        enemy->transform().SetParent(nullptr, true);
        engine::Destroy(enemy->gameObject());
    }
    Destroy();
}

}  // namespace game
