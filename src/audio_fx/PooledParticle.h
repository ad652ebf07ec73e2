#pragma once
// One reusable effect of the particle pool: it caches its object and transform, and replays by
// being deactivated, moved and activated again (its particle systems restart on activation).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class PooledParticle : public engine::Behaviour<PooledParticle> {
public:
    static constexpr const char* kTypeName = "PooledParticle";

    // Caches the object and transform and deactivates the object.
    void Initialize();
    // Restarts the effect at `point`, from its beginning even if it was still playing.
    void Play(const engine::Vector3& point);

    int plays() const { return _plays; }

private:
    engine::GameObject* _gameObject = nullptr;
    engine::Transform* _transform = nullptr;
    int _plays = 0;
};

}  // namespace game
