/*
 * Plays the attack as a timed cut-scene: Hit starts the CutParts routine, which holds the enemy,
 * gathers its part colliders switched off, then switches them back on group by group for the
 * slicer to meet. Update keeps the stick turning independently of that routine. _colliders,
 * refilled for each attack in part order, is where EnableColliders looks parts up.
 */
#include "combat/Nunchucks.h"

#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/CutSceneSteps.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "save/BodyPartIndex.h"

namespace game {

void Nunchucks::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_transformToRotate", _transformToRotate);
    f("_slicerCollider", _slicerCollider);
    f("_rotationSpeed", _rotationSpeed);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
}

void Nunchucks::Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                           ConnectableParts partToConnect) {
    Weapon::Initialize(player, animator, parent, partToConnect);
    if (engine::AudioSource* source = Audio()) source->clip = _hitSound;
}

// Multiplying on the right turns the stick about its own up axis, whichever way it already leans.
void Nunchucks::Update() {
    if (engine::Transform* t = _transformToRotate.get())
        t->SetLocalRotation(t->localRotation() * engine::math::AngleAxis(_rotationSpeed, engine::math::kUp));
}

void Nunchucks::Prepare() { _colliders.reserve(kBodyPartCount); }  // the held enemy's part colliders

void Nunchucks::Hit() { StartRoutine(CutParts()); }

// Looks parts up by position in _colliders, so it has an effect only after CutParts has filled the
// list. Indices past the end are skipped: with no enemy held the list is empty and the routine
// simply runs on.
void Nunchucks::EnableColliders(std::initializer_list<int> parts) {
    for (int i : parts)
        if (i >= 0 && i < static_cast<int>(_colliders.size()))
            if (engine::Collider* c = _colliders[static_cast<std::size_t>(i)].get()) c->SetEnabled(true);
}

engine::Routine Nunchucks::CutParts() {
    // 1. No colliders yet; the spinning blade cuts.
    _colliders.clear();
    if (engine::Collider* slicer = _slicerCollider.get()) slicer->SetEnabled(true);
    co_await engine::Wait(0.01f);
    // 2. The enemy held ready, its part colliders off until their group comes up.
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        _cuttableEnemy = enemy;
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, 0.3f);
        // A part without a collider still adds an empty entry, so that position 9 stays part 9;
        // leaving it out would shift the later parts to wrong indices.
        if (game::PartsManager* parts = enemy->PartsManager())
            for (PartOfBody* part : parts->Parts()) _colliders.emplace_back(part ? part->GetComponent<engine::Collider>() : nullptr);
        for (auto& c : _colliders)
            if (c) c->SetEnabled(false);
    }
    co_await engine::Wait(0.4f);
    // 3. The swing.
    Weapon::Hit();
    co_await engine::Wait(0.45f);
    // 4. Head and left arm to the blade.
    if (game::Player* player = Player()) player->StopMoving();
    EnableColliders({8, 9, 10, 11});
    PlayClip(Audio());
    co_await engine::Wait(0.5f);
    // 5. The right arm.
    EnableColliders({12, 13, 14});
    co_await engine::Wait(1.1f);
    // 6. The torso.
    PlayClip(Audio());
    EnableColliders({7});
    co_await engine::Wait(1.2f);
    // 7. The pelvis, and the legs cut whatever the blade did.
    EnableColliders({0});
    // The colliders of parts 1 to 6 are not switched back on in this routine, so this direct call
    // is what cuts them.
    CutEnemyParts(_cuttableEnemy.get(), {0, 1, 2, 3, 4, 5, 6});
    PlayClip(Audio());
    co_await engine::Wait(0.4f);
    // 8. The weapon off, the enemy gone.
    if (game::Player* player = Player()) player->RemoveWeapon();
    if (game::Enemy* enemy = _cuttableEnemy.get()) {
        enemy->transform().SetParent(nullptr, true);
        engine::Destroy(enemy->gameObject());
    }
    Destroy();
}

}  // namespace game
