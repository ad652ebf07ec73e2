/*
 * Null-tolerant helpers that let a cut-scene routine go on after its enemy, part or audio source
 * has gone. Both the cutting and the spawning at a part look the part up through EnemyPart, and
 * SpawnEffectAtPart hands its pose on to SpawnEffect.
 */
#include "combat/CutSceneSteps.h"

#include "audio_fx/ParticleManager.h"
#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace game {

PartOfBody* EnemyPart(Enemy* enemy, int index) {
    game::PartsManager* parts = enemy ? enemy->PartsManager() : nullptr;
    return parts ? parts->Part(index) : nullptr;
}

void CutEnemyParts(Enemy* enemy, std::initializer_list<int> indexes) {
    for (int i : indexes)
        if (PartOfBody* part = EnemyPart(enemy, i)) part->CutCurrentPart();
}

engine::GameObject* SpawnEffect(const engine::ParticleSystem* effect, const engine::Vector3& position,
                                const engine::Quaternion& rotation, engine::Transform* parent) {
    if (!effect) return nullptr;
    const SpawnedEffect spawned = ParticleManager::Spawn(*effect, position, rotation, parent);
    engine::GameObject& copy = *spawned.get();
    copy.SetActive(true);
    // Playing and ending both need a particle system on the copy's own object. With a duration of
    // 2 s and a longest start lifetime of 0.5 s, a one-shot copy is ended after 2.5 s.
    if (auto* particles = copy.GetComponent<engine::ParticleSystem>()) {
        particles->Play();
        // A one-shot effect ends once its last particle has died; a looping one lives with its parent.
        if (!particles->looping) ParticleManager::End(spawned, particles->duration + particles->startLifetimeMax);
    }
    return &copy;
}

engine::GameObject* SpawnEffectAtPart(const engine::ParticleSystem* effect, Enemy* enemy, int index,
                                      engine::Transform* parent) {
    PartOfBody* part = EnemyPart(enemy, index);
    if (!part) return nullptr;
    return SpawnEffect(effect, part->transform().position(), part->transform().rotation(), parent);
}

// A given clip stays on the source, so a later call without one plays it again.
void PlayClip(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    if (!source) return;
    if (clip) source->clip = clip;
    source->Play();
}

}  // namespace game
