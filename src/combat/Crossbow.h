#pragma once
// A crossbow of the level: shoots an arrow from its spawn point along the point's forward axis every
// 1 / _rateOfFire seconds for as long as it exists. Arrows are children of the spawn point, so they
// also follow the crossbow's own movement. An audio source on the crossbow sounds each shot.
// Its arrows are made when it starts (as many as can fly at once, and one more), wait parked under
// the spawn point and go back there after their flight; should more be in flight than it holds, one
// more is made (and logged), so no shot is ever missed and no arrow in flight is taken back.
#include <vector>

#include "combat/Arrow.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Parking.h"

namespace engine {
class Animator;
class AudioSource;
}

namespace game {

class Crossbow : public engine::Behaviour<Crossbow> {
public:
    static constexpr const char* kTypeName = "Crossbow";
    static constexpr const char* SHOOT_TRIGGER = "shoot";
    // Arrows made at start at most, however fast it shoots (more are made if ever needed).
    static constexpr int kMostArrowsMade = 24;

    engine::Ref<Arrow> _arrow;  // template
    engine::Ref<engine::Transform> _spawnPoint;
    float _rateOfFire = 1.5f;  // shots per second
    float _speedFly = 5;

    // Arrows shot so far.
    int ShotCount() const { return _shots; }
    // Arrows made for it, and those waiting (not in flight).
    int ArrowsMade() const { return _arrows.size(); }
    int ArrowsWaiting() const { return _arrows.size() - _arrows.inUse(); }

    Crossbow() = default;
    // A copy starts with no arrows: those belong to the crossbow that made them.
    Crossbow(const Crossbow& o);
    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_arrow", _arrow);
        f("_spawnPoint", _spawnPoint);
        f("_rateOfFire", _rateOfFire);
        f("_speedFly", _speedFly);
    }

private:
    engine::Routine Shooting();
    // An arrow's life after its shot: as long as a fresh arrow's, then it goes back parked.
    engine::Routine Flight(engine::Ref<engine::GameObject> arrow);
    void MakeArrows(int count);
    engine::GameObject* TakeArrow();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audioSource;  // optional: the string's twang
    int _shots = 0;
    engine::ObjectPool _arrows{"Crossbow arrows"};
    std::vector<engine::ParkedObject> _parked;  // one per arrow, in the order they were made
};

}  // namespace game
