#pragma once
// The fuel can: thrown at the held enemy, it bursts; a few randomly chosen body parts catch fire one
// after another, burn and shrink away, and at the end the whole enemy is blown apart.
#include <vector>

#include "combat/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class Canister : public engine::Behaviour<Canister, Weapon> {
public:
    static constexpr const char* kTypeName = "Canister";

    engine::Vector3 _enemyLocalPosition{0}, _enemyLocalEulerAngles{0};
    engine::Ref<engine::GameObject> canisterModel;
    engine::Ref<engine::Transform> canisterTarget;
    engine::Ref<engine::ParticleSystem> burnVFX, explosionVFX;  // templates
    engine::Ref<engine::ParticleSystem> skinBurnEffect;  // not read
    float fireScaleMin = 1, fireScaleMax = 4;
    float birningPartsCount = 4;  // parts with a shuffled index below it catch fire
    float canisterThrowDelay = 1.5f;
    float canisterFlyDuration = 1.7f;
    engine::Vector3 canisterRotation{0};
    float partBurnDurationMin = 0.6f, partBurnDurationMax = 2;
    float fireAppearDurationMin = 0, fireAppearDurationMax = 2.5f;
    float fireDieDuration = 0.2f;
    float enemyDestroyDelay = 5;  // real seconds of burning before the end
    engine::AudioClipPtr _audioClip;

    // Swaps every element with a random one at or after it.
    template <class T>
    static void ShuffleArray(std::vector<T>& array) {
        const int n = static_cast<int>(array.size());
        for (int i = 0; i < n; ++i) {
            int j = i + engine::Random::Range(0, n - i);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
        }
    }
    // How many of `parts` parts catch fire: those whose index is below the count.
    static int BurningParts(float count, int parts);

    void Fields(engine::FieldVisitor& f) override;

    // The copies of its effects, made with the level's weapon pool.
    void Prepare() override;

protected:
    void Hit() override;

private:
    engine::Routine AttackProcess();
    void IgniteEnemy();
    engine::Routine IgnitePart(engine::Ref<engine::Transform> partTransform, float delay, float duration);
    void DestroyEnemy();

    engine::Ref<game::Enemy> targetEnemy;
};

}  // namespace game
