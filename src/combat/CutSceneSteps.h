#pragma once
// Small steps the weapon kinds' cut-scenes share: finding a body part of the held enemy (which may
// be gone by then), cutting parts by index, spawning an effect at a part or a point, playing a clip.
// Every step does nothing when what it needs is gone.
#include <initializer_list>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class Enemy;
class PartOfBody;

// Part `index` (0..14) of `enemy`, or null.
PartOfBody* EnemyPart(Enemy* enemy, int index);
// Cuts the parts in order (a part already cut stays as it is).
void CutEnemyParts(Enemy* enemy, std::initializer_list<int> indexes);
// A copy of `effect` at `position` and `rotation` under `parent`, playing (and ended once played when
// it does not loop); a level's kept copy when it made some (ParticleManager::Spawn); null without a
// template.
engine::GameObject* SpawnEffect(const engine::ParticleSystem* effect, const engine::Vector3& position,
                                const engine::Quaternion& rotation, engine::Transform* parent);
// The effect at part `index` of `enemy`, with the part's world rotation, under `parent`.
engine::GameObject* SpawnEffectAtPart(const engine::ParticleSystem* effect, Enemy* enemy, int index,
                                      engine::Transform* parent);
// Gives `source` the clip (when one is given) and plays it.
void PlayClip(engine::AudioSource* source, const engine::AudioClipPtr& clip = nullptr);

}  // namespace game
