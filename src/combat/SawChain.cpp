/*
 * Moves a ring of teeth along a closed loop: Update advances one shared distance, _travel, and
 * hands Place that distance plus an even offset per tooth; Place turns it into a local position
 * and rotation. Both the spacing and the wrapping rest on LoopLength, so the teeth stay evenly
 * spread across the seam.
 */
#include "combat/SawChain.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace game {

using engine::Vector3;

void SawChain::Fields(engine::FieldVisitor& f) {
    f("_teeth", _teeth);
    f("_barStart", _barStart);
    f("_barEnd", _barEnd);
    f("_radius", _radius);
    f("_centerY", _centerY);
    f("_speed", _speed);
}

float SawChain::LoopLength() const { return 2 * std::fabs(_barEnd - _barStart) + 2 * engine::math::kPi * _radius; }

void SawChain::Place(engine::Transform& tooth, float s) const {
    const float run = std::fabs(_barEnd - _barStart), arc = engine::math::kPi * _radius;
    const float loop = LoopLength();
    // Update can pass more than one loop, and fmod keeps the sign of s, so a negative remainder is
    // lifted by one loop.
    s = std::fmod(s, loop);
    if (s < 0) s += loop;
    Vector3 at;
    float angle = 0;  // the tooth's turn about x, so its cutter points away from the bar
    if (s < run) {  // along the top, towards the nose
        at = {0, _centerY + _radius, _barStart + s};
        angle = 0;
    } else if (s < run + arc) {  // round the nose
        // Arc length over radius gives radians: with the default sizes, s = 0.45 is 0.05 past the
        // 0.4 run, so a = 0.05 / 0.04 = 1.25, a turn of about 72 degrees.
        float a = (s - run) / _radius;
        at = {0, _centerY + _radius * std::cos(a), _barEnd + _radius * std::sin(a)};
        angle = a * engine::math::kRad2Deg;
    } else if (s < 2 * run + arc) {  // back along the bottom
        at = {0, _centerY - _radius, _barEnd - (s - run - arc)};
        angle = 180;
    } else {  // round the back
        float a = (s - 2 * run - arc) / _radius;
        at = {0, _centerY - _radius * std::cos(a), _barStart - _radius * std::sin(a)};
        angle = 180 + a * engine::math::kRad2Deg;
    }
    tooth.SetLocalPosition(at);
    tooth.SetLocalRotation(engine::math::AngleAxis(angle, {1, 0, 0}));
}

void SawChain::Update() {
    _travel += _speed * engine::Time::deltaTime();
    const float loop = LoopLength();
    if (_travel > loop) _travel -= loop;
    const float gap = _teeth.empty() ? 0 : loop / static_cast<float>(_teeth.size());
    for (std::size_t i = 0; i < _teeth.size(); ++i)
        if (engine::Transform* t = _teeth[i].get()) Place(*t, _travel + gap * static_cast<float>(i));
}

}  // namespace game
