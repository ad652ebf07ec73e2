#include "combat/ChainBall.h"

#include "characters/Enemy.h"
#include "characters/Player.h"
#include "combat/CombatEvents.h"
#include "combat/CutSceneSteps.h"
#include "combat/SlowMoManager.h"
#include "combat/TargetPoint.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeLinks.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"

namespace game {

void ChainBall::Fields(engine::FieldVisitor& f) {
    Weapon::Fields(f);
    f("_physicChainPrefab", _physicChainPrefab);
    f("_explosionVFX", _explosionVFX);
    f("_enemyLocalPosition", _enemyLocalPosition);
    f("_enemyLocalEulerAngles", _enemyLocalEulerAngles);
    f("_enemyBallPosition", _enemyBallPosition);
    f("_flyChainObjects", _flyChainObjects);
    f("_preparedChain", _preparedChain);
}

void ChainBall::Start() { _animator = GetComponent<engine::Animator>(); }

void ChainBall::Initialize(game::Player* player, engine::Animator* animator, engine::Transform* parent,
                           ConnectableParts partToConnect) {
    // 1. The weapon rides on the player's body; 2-5. the simulated chain hangs from the hand, its first
    // child (the ball) free in the scene.
    Weapon::Initialize(player, animator, player ? &player->transform() : parent, partToConnect);
    engine::GameObject* templ = _physicChainPrefab.get();
    engine::GameObject* prepared = _preparedChain.get();
    _preparedChain = nullptr;
    if (!templ || !parent) {
        if (prepared) engine::Destroy(*prepared);
        return;
    }
    if (prepared) {
        prepared->transform().SetParent(parent, false);
        SwitchRope(*prepared, true);
    }
    engine::GameObject& chain = prepared ? *prepared : engine::Instantiate(*templ, parent);
    chain.SetActive(true);
    engine::Transform& t = chain.transform();
    for (int i = 0; i < t.childCount(); ++i) _flyChainObjects.emplace_back(&t.GetChild(i)->gameObject());
    if (t.childCount() > 0) t.GetChild(0)->SetParent(nullptr, true);
    _flyChainObjects.emplace_back(&chain);
}

void ChainBall::SwitchRope(engine::GameObject& chain, bool on) {
    if (auto* rope = chain.GetComponent<engine::Rope>()) rope->SetEnabled(on);
    if (auto* links = chain.GetComponent<engine::RopeLinks>()) links->SetEnabled(on);
}

void ChainBall::Prepare() {
    PrepareEffect(_explosionVFX.get(), 1);  // the blast at the enemy
    engine::GameObject* templ = _physicChainPrefab.get();
    if (!templ || _preparedChain) return;
    // Made asleep (below an inactive holder), its rope switched off, then woken below this copy: it
    // waits with the copy, its ball's body in the physics world. The rope is only built once the
    // chain hangs from the hand, where Initialize switches it on.
    engine::GameObject& holder = engine::GameObject::Create("Waiting chain", &transform());
    holder.SetActive(false);
    engine::GameObject& chain = engine::Instantiate(*templ, &holder.transform());
    SwitchRope(chain, false);
    chain.transform().SetParent(&transform(), false);
    engine::Destroy(holder);
    _preparedChain = &chain;
    _flyChainObjects.reserve(static_cast<std::size_t>(chain.transform().childCount()) + 1);
}

void ChainBall::Hit() { StartRoutine(Throw()); }

engine::Routine ChainBall::Throw() {
    // 1. The simulated chain gives way to the animated one; the enemy held ready.
    PlayClip(Audio(), _chainSwishSound);
    for (auto& o : _flyChainObjects)
        if (engine::GameObject* piece = o.get()) engine::Destroy(*piece);
    for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(true);
    if (game::Enemy* enemy = PrepareTargetForCutScene()) {
        _targetEnemy = enemy;
        HoldEnemy(*enemy, _enemyLocalPosition, _enemyLocalEulerAngles, 0.5f);
    }
    co_await engine::Wait(0.7f);
    // 2. The swing: the flail goes with the enemy.
    if (engine::Animator* a = _animator.get()) a->SetTrigger(ATTACK_TRIGGER);
    Weapon::Hit();
    if (game::Enemy* enemy = _targetEnemy.get()) transform().SetParent(&enemy->transform(), true);
    co_await engine::Wait(0.2f);
    // 3. The ball lands.
    engine::Tweens::LocalMove(transform(), _enemyBallPosition, 0.2f).SetEase(engine::Ease::Linear);
    co_await engine::WaitRealtime(0.1f);
    // 4.
    if (SlowMoManager* slowMo = SlowMoManager::Instance.get()) slowMo->ActivateSlowMo(0.2f, 0.2f, 0.5f);
    co_await engine::Wait(0.2f);
    // 5. The burst.
    PlayClip(Audio(), _ballExplosionSound);
    DestroyEnemy();
    co_await engine::WaitRealtime(0.11f);
    // 6. The weapon off. The flail leaves the enemy first, or the enemy's removal would take it along
    // before it has given the player back.
    if (game::Player* player = Player()) player->RemoveWeapon();
    transform().SetParent(nullptr, true);
    if (game::Enemy* enemy = _targetEnemy.get()) {
        enemy->transform().SetParent(nullptr, true);
        engine::Destroy(enemy->gameObject());
    }
    Destroy();
}

void ChainBall::DestroyEnemy() {
    game::Enemy* enemy = _targetEnemy.get();
    if (!enemy) return;
    SpawnEffect(_explosionVFX.get(), enemy->transform().position(), engine::math::Identity(), nullptr);
    enemy->transform().SetParent(nullptr, true);
    TargetPoint* point = Target();
    const engine::Vector3 at = point ? point->Position() : enemy->transform().position();
    enemy->Explode(at, 1.5f, -8);
    CombatEvents::Report({"explosion", "ChainBall", -1, at});
}

void ChainBall::Destroy() { StartRoutine(DestroyChainWithDelay()); }

engine::Routine ChainBall::DestroyChainWithDelay() {
    co_await engine::Wait(0.1f);
    for (auto& o : _flyChainObjects) {
        engine::GameObject* piece = o.get();
        if (!piece) continue;
        if (auto* links = piece->GetComponent<engine::RopeLinks>()) {
            // The chain's drawing goes first, its pieces a frame later.
            engine::Destroy(*links);
            co_await engine::EndOfFrame();
            if (engine::GameObject* still = o.get()) engine::Destroy(*still);
        } else {
            engine::Destroy(*piece);
        }
    }
    Weapon::Destroy();
}

}  // namespace game
