#pragma once
// Pools of ready-made impact effects played at a world point; reached as ParticleManager::Instance.
// Placeholder: requests are counted; the pooled effects come with the impact-effects feature.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class ParticleManager : public engine::Behaviour<ParticleManager> {
public:
    static constexpr const char* kTypeName = "ParticleManager";
    static inline engine::Ref<ParticleManager> Instance;

    // Placeholders: each records the point; the pooled effect comes with its own feature.
    void Hit(const engine::Vector3& point);
    void Fall(const engine::Vector3& point);
    void FallOnParachute(const engine::Vector3& point);

    int HitCount() const { return _hits; }
    int FallCount() const { return _falls; }
    int FallOnParachuteCount() const { return _parachuteFalls; }
    const engine::Vector3& LastPoint() const { return _lastPoint; }

    void Awake() override;
    void OnDestroy() override;

private:
    int _hits = 0, _falls = 0, _parachuteFalls = 0;
    engine::Vector3 _lastPoint{0};
};

}  // namespace game
