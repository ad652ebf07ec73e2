#pragma once
// The finish zone: its trigger ends the flight; the ring the character lands in sets the ring
// multiplier, the multiplier square the cannon shot reaches sets the square multiplier.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class Flashing;

// One particle group, shown when its multiplier square is hit.
struct FinishParticles {
    std::vector<engine::Ref<engine::GameObject>> Particles;
};

class FinishPoint : public engine::Behaviour<FinishPoint> {
public:
    static constexpr const char* kTypeName = "FinishPoint";

    // Settings (the finish-zone prefab fills them).
    std::vector<FinishParticles> _particles;                  // one group per multiplier square
    engine::Ref<engine::GameObject> _rain;                     // shown over the resting character
    engine::Ref<engine::GameObject> _triggerColliders;         // shown once the character is in the cannon
    std::vector<engine::Ref<Flashing>> _circleFlashings;       // 0 outer, 1 middle, 2 centre
    std::vector<engine::Ref<Flashing>> _squareFlashings;       // one per multiplier square
    engine::Ref<engine::GameObject> _collidersToDisable;       // hidden once the character is in the cannon

    // Ring radii around the world's vertical axis: centre, middle, outer.
    static constexpr float kCentreRadius = 2.25f;
    static constexpr float kMiddleRadius = 4.0f;
    static constexpr float kOuterRadius = 5.75f;
    // The ring multiplier for a horizontal distance `d` from the axis, or 0 when outside every ring.
    static int RingMultiplier(float d);

    int Multiply() const { return _multiply; }
    int MultiplyCircle() const { return _multiplyCircle; }

    void SelectMultiply();
    void ActivateParticles(int index);
    void ActivateRain();
    void ActivateColliders();

    // How often the player asked for the ring multiplier and for the rain (diagnostics, tests).
    int MultiplySelections() const { return _selects; }
    int RainActivations() const { return _rains; }

    void Fields(engine::FieldVisitor& f) override;

private:
    int _multiply = 1;
    int _multiplyCircle = 1;
    int _selects = 0, _rains = 0;
};

}  // namespace game
