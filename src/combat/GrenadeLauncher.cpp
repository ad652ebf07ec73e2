#include "combat/GrenadeLauncher.h"

#include "audio_fx/AudioManager.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "combat/CombatEvents.h"
#include "combat/CutSceneSteps.h"
#include "combat/SlowMoManager.h"
#include "combat/TargetPoint.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"

namespace game {

void GrenadeLauncher::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_bulletBase", _bulletBase);
    f("_shootVFX", _shootVFX);
    f("_shootAnimationDuration", _shootAnimationDuration);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("_bulletReachTime", _bulletReachTime);
    f("_shootSource", _shootSource);
}

void GrenadeLauncher::Hit() { StartRoutine(Shooting()); }

void GrenadeLauncher::Prepare() {
    if (!_shootSource) _shootSource = &gameObject().AddComponent<engine::AudioSource>();
}

void GrenadeLauncher::OnDestroy() {
    // Taken away in mid-flight (a hard landing, the finish): the grenade does not fly on alone, and
    // its blast no longer reaches this launcher.
    if (Bullet* grenade = _bulletBase.get(); grenade && !grenade->IsActivated()) {
        grenade->ForgetAction();
        engine::Destroy(grenade->gameObject());
    }
}

engine::Routine GrenadeLauncher::Shooting() {
    // 1. A second source for the shot (made ahead on a pooled copy); the weapon's own plays the blast.
    engine::AudioSource& source = _shootSource ? *_shootSource : gameObject().AddComponent<engine::AudioSource>();
    if (AudioManager* audio = AudioManager::Instance.get()) source.volume = audio->MainVolume();
    source.clip = _shootAudio;
    _shootSource = &source;
    if (engine::AudioSource* own = Audio()) own->clip = _explosionSound;
    co_await engine::Wait(0.05f);
    // 2. The enemy held ready.
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        _cuttableEnemy = enemy;
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, 0.1f);
    }
    co_await engine::Wait(0.2f);
    // 3. Aim.
    Weapon::Hit();
    co_await engine::Wait(0.5f);
    // 4. Fire.
    Shoot();
    PlayClip(_shootSource.get());
    co_await engine::Wait(_shootAnimationDuration);
    // 5. The weapon off (a grenade that never touched the enemy goes with it, OnDestroy).
    if (game::Player* player = Player()) player->RemoveWeapon();
    if (game::Enemy* enemy = _cuttableEnemy.get()) engine::Destroy(enemy->gameObject());
    Destroy();
}

void GrenadeLauncher::Shoot() {
    if (engine::ParticleSystem* flash = _shootVFX.get()) {
        flash->gameObject().SetActive(true);
        flash->Play();
    }
    Bullet* grenade = _bulletBase.get();
    game::Player* player = Player();
    if (!grenade || !player) return;
    CombatEvents::Report({"shot", "GrenadeLauncher", -1, grenade->transform().position()});
    engine::Transform& g = grenade->transform();
    if (TargetPoint* target = Target()) engine::Tweens::LookAt(g, target->Position(), 0.59f);
    g.SetParent(&player->transform(), true);
    grenade->gameObject().SetActive(true);
    // The grenade rides on the player, so it can outlive this weapon: OnDestroy takes the blast's
    // call back (a bare `this` fits std::function's own room; a handle would not).
    grenade->Initialise([this] { DestroyEnemy(); }, &player->transform());
    engine::Tweens::LocalMove(g, _enemyLocalPosition, 0.6f);
}

void GrenadeLauncher::DestroyEnemy() {
    PlayClip(Audio());
    Bullet* grenade = _bulletBase.get();
    if (game::Enemy* enemy = _cuttableEnemy.get()) {
        const engine::Vector3 at = grenade ? grenade->transform().position() : enemy->transform().position();
        enemy->Explode(at, 4, -8);
        CombatEvents::Report({"explosion", "GrenadeLauncher", -1, at});
    }
    if (SlowMoManager* slowMo = SlowMoManager::Instance.get()) slowMo->ActivateSlowMo(0.4f, 0.65f, 0.5f);
}

}  // namespace game
