#pragma once
// A crossbow of the level: shoots an arrow from its spawn point along the point's forward axis every
// 1 / _rateOfFire seconds for as long as it exists. Arrows are children of the spawn point, so they
// also follow the crossbow's own movement. An audio source on the crossbow sounds each shot.
#include "combat/Arrow.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace engine {
class Animator;
class AudioSource;
}

namespace game {

class Crossbow : public engine::Behaviour<Crossbow> {
public:
    static constexpr const char* kTypeName = "Crossbow";
    static constexpr const char* SHOOT_TRIGGER = "shoot";

    engine::Ref<Arrow> _arrow;  // template
    engine::Ref<engine::Transform> _spawnPoint;
    float _rateOfFire = 1.5f;  // shots per second
    float _speedFly = 5;

    // Arrows shot so far.
    int ShotCount() const { return _shots; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_arrow", _arrow);
        f("_spawnPoint", _spawnPoint);
        f("_rateOfFire", _rateOfFire);
        f("_speedFly", _speedFly);
    }

private:
    engine::Routine Shooting();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audioSource;  // optional: the string's twang
    int _shots = 0;
};

}  // namespace game
