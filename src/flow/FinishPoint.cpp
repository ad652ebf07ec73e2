/*
 * Keeps the finish's two multipliers and drives its effects. SelectMultiply turns the player's
 * distance from the world's vertical axis into the ring multiplier, ActivateParticles turns a
 * square's index into the square multiplier, and both play the matching Flashing. Both multipliers
 * start at 1 and keep their last value when a call finds no ring or gets a negative index. The
 * player is reached through the General hub, so either may be absent.
 */
#include "flow/FinishPoint.h"

#include <cmath>

#include "characters/Player.h"
#include "flow/General.h"
#include "level_objects/Flashing.h"
#include "platform/engine/Log.h"

namespace game {

void FinishPoint::Fields(engine::FieldVisitor& f) {
    std::size_t groups = _particles.size();
    if (f.BeginList("_particles", groups)) {
        // The count may come back changed from BeginList, so the list is sized to it before the
        // groups are visited.
        if (groups != _particles.size()) _particles.resize(groups);
        for (auto& group : _particles) f("Particles", group.Particles);
        f.EndList();
    }
    f("_rain", _rain);
    f("_triggerColliders", _triggerColliders);
    f("_circleFlashings", _circleFlashings);
    f("_squareFlashings", _squareFlashings);
    f("_collidersToDisable", _collidersToDisable);
    f("_multiply", _multiply);
    f("_multiplyCircle", _multiplyCircle);
}

// The two inner rings include their edge, the outer one does not: 4.0 gives 2, 5.75 gives 0.
int FinishPoint::RingMultiplier(float d) {
    if (d <= kCentreRadius) return 3;
    if (d <= kMiddleRadius) return 2;
    if (d < kOuterRadius) return 1;
    return 0;
}

namespace {
void Flash(const std::vector<engine::Ref<Flashing>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    if (Flashing* flashing = list[static_cast<std::size_t>(index)].get()) flashing->Play(3);
}
}  // namespace

void FinishPoint::SelectMultiply() {
    ++_selects;
    General* hub = General::Instance.get();
    Player* player = hub ? hub->Player.get() : nullptr;
    if (!player) {
        engine::Log::Warn("FinishPoint: no player to measure the ring from");
        return;
    }
    const engine::Vector3 p = player->transform().position();
    // Height is left out: x = 3, z = 4 is 5 units away and gives 1.
    const int multiplier = RingMultiplier(std::sqrt(p.x * p.x + p.z * p.z));
    if (multiplier == 0) return;  // beyond the outer ring nothing changes
    _multiplyCircle = multiplier;
    // Ring 2 is the centre (x3), ring 0 the outer one (x1).
    Flash(_circleFlashings, multiplier - 1);
}

void FinishPoint::ActivateParticles(int index) {
    if (index < 0) {
        engine::Log::Warn("FinishPoint: no multiplier square ", index);
        return;
    }
    if (static_cast<std::size_t>(index) < _particles.size())
        for (auto& particle : _particles[static_cast<std::size_t>(index)].Particles)
            if (engine::GameObject* o = particle.get()) o->SetActive(true);
    // Square 0 is worth x2, and the value is set even if that square has no particle group.
    _multiply = index + 2;
    Flash(_squareFlashings, index);
}

void FinishPoint::ActivateRain() {
    ++_rains;
    engine::GameObject* rain = _rain.get();
    if (!rain) return;
    // Without a player the rain still shows, at the position it already has.
    General* hub = General::Instance.get();
    if (Player* player = hub ? hub->Player.get() : nullptr)
        rain->transform().SetPosition(player->transform().position() + engine::Vector3(0, 4.2f, 0));
    rain->SetActive(true);
}

void FinishPoint::ActivateColliders() {
    if (engine::GameObject* on = _triggerColliders.get()) on->SetActive(true);
    if (engine::GameObject* off = _collidersToDisable.get()) off->SetActive(false);
}

}  // namespace game
