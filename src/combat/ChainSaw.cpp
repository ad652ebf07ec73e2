/*
 * Plays the chainsaw's attack as one timed routine: Hit starts CutParts, which brings the target
 * under the player, waits through two strokes and then cuts body parts by index. CutParts counts
 * on Initialize having given the cutting source its clip. The enemy is fetched anew from its
 * reference after the waits, so if it is gone the sounds and waits still run to the end.
 */
#include "combat/ChainSaw.h"

#include "audio_fx/AudioManager.h"
#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/Player.h"
#include "combat/CutSceneSteps.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace game {

void ChainSaw::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_slicerCollider", _slicerCollider);
    f("_firstArmCutTime", _firstArmCutTime);
    f("_bloodFX", _bloodFX);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("_partCuttingSource", _partCuttingSource);
}

void ChainSaw::Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                          ConnectableParts partToConnect) {
    Weapon::Initialize(player, animator, parent, partToConnect);
    engine::AudioSource* source = _partCuttingSource.get();
    if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
    if (AudioManager* audio = AudioManager::Instance.get()) source->volume = audio->MainVolume();
    // CutParts plays this source without naming a clip, so it must hold one by then. Sharing the
    // weapon's source would replace the wind-up clip there.
    source->clip = _chainsawPartCuttingSound;
    _partCuttingSource = source;
}

void ChainSaw::Prepare() {
    // The cutting sound's own source, added behind the weapon's (Initialize sets it up).
    if (!_partCuttingSource) _partCuttingSource = &gameObject().AddComponent<engine::AudioSource>();
    PrepareEffect(_bloodFX.get(), 2, PlayerTransform());  // blood at each of its two cuts
}

void ChainSaw::Hit() { StartRoutine(CutParts()); }

void ChainSaw::PlayParticles(engine::Transform* parent, const engine::Vector3& position, const engine::Quaternion& rotation) {
    SpawnEffect(_bloodFX.get(), position, rotation, parent);
}

// The blood takes the part's world pose but hangs under the player, so it does not travel with a
// severed part.
void ChainSaw::BloodAt(int part) {
    game::Player* player = Player();
    SpawnEffectAtPart(_bloodFX.get(), _cuttableEnemy.get(), part, player ? &player->transform() : nullptr);
}

engine::Routine ChainSaw::CutParts() {
    // 1. The enemy held ready; its turn into place lasts until the first cut.
    if (engine::Collider* slicer = _slicerCollider.get()) slicer->SetEnabled(false);
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        _cuttableEnemy = enemy;
        // Set before the tweens, whose targets are in the player's space. With _firstArmCutTime at
        // 1 the move takes 0.2 s and the turn 1.2 s, while the first parts come off after 0.3 + 1
        // + 0.3 + 0.4 = 2 s.
        if (game::Player* player = Player()) enemy->transform().SetParent(&player->transform(), true);
        engine::Tweens::LocalMove(enemy->transform(), _enemyLocalPosition, 0.2f);
        engine::Tweens::LocalRotate(enemy->transform(), _enemyLocalEulerAngles, _firstArmCutTime + 0.2f,
                                    engine::RotateMode::Fast);
    }
    co_await engine::Wait(0.3f);
    // 2. The motor winds up.
    Weapon::Hit();
    PlayClip(Audio(), _woundUpChainsawSound);
    co_await engine::Wait(_firstArmCutTime);
    // 3.
    co_await engine::Wait(0.3f);
    // 4. The second stroke.
    Weapon::Hit();
    co_await engine::Wait(0.4f);
    // 5. Right arm and head.
    CutEnemyParts(_cuttableEnemy.get(), {12, 13, 14});
    PlayClip(_partCuttingSource.get());
    BloodAt(8);
    CutEnemyParts(_cuttableEnemy.get(), {8});
    co_await engine::Wait(1.1f);
    // 6. Torso and left arm.
    CutEnemyParts(_cuttableEnemy.get(), {7});
    BloodAt(7);
    CutEnemyParts(_cuttableEnemy.get(), {9, 10, 11});
    PlayClip(_partCuttingSource.get());
    co_await engine::Wait(0.5f);
    // 7. The weapon off; the pelvis and legs stay standing, no longer an enemy.
    if (game::Player* player = Player()) player->RemoveWeapon();
    if (game::Enemy* enemy = _cuttableEnemy.get()) {
        // Taken from under the player first, or the remains would move with it. Only the Enemy
        // component is destroyed next, so the game object with the uncut parts stays.
        enemy->transform().SetParent(nullptr, true);
        engine::Destroy(*enemy);
    }
    Destroy();
}

}  // namespace game
