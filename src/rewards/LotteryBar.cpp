/*
 * Swings an arrow back and forth over a dial and works out the reward for the zone it points at.
 * Activate starts the Motion routine, which calls Step once a frame until Stop or a new Activate
 * ends it. Position, direction and last reward stay in members, so a restart goes on from where
 * the arrow stood.
 */
#include "rewards/LotteryBar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "rewards/Widgets.h"

namespace game {

void LotteryBar::Activate(int sum, engine::GameObject* label) {
    // A second start would swing twice as fast: the new motion replaces the running one.
    StopAllRoutines();
    _running = true;
    StartRoutine(Motion(sum, label));
}

void LotteryBar::Stop() {
    StopAllRoutines();
    _running = false;
}

engine::Routine LotteryBar::Motion(int originSum, engine::Ref<engine::GameObject> label) {
    co_await engine::NextFrame();
    while (true) {
        Step(originSum, label.get());
        co_await engine::NextFrame();
    }
}

void LotteryBar::Step(int originSum, engine::GameObject* label) {
    _value += _speed * engine::Time::deltaTime() * _direction;
    if (_value < -1) {
        _value = -1;
        if (_direction < 0) _direction = 1;
    } else {
        _value = std::min(_value, 1.0f);
        // The turn comes at the clamped end: 0.95 plus a step of 0.1 is cut to 1 and the direction
        // becomes -1.
        if (_direction > 0 && _value >= 1) _direction = -1;
        else if (_direction < 0 && _value <= -1) _direction = 1;
    }
    const float angle = _value * _maxEuler;
    if (_arrow) _arrow->SetEulerAngles({0, 0, angle});
    for (const EulerMultiplier& zone : _eulerMultipliers) {
        // The first zone wide enough wins, hence narrowest first: with zones of 10, 25 and 45
        // degrees, an angle of 22.5 takes the second. Beyond the last zone, reward and label keep
        // their values.
        if (zone.euler >= std::fabs(angle)) {
            // The cast drops the fraction: 25 times 1.5 pays 37.
            _winMoney = static_cast<int>(zone.multiply * static_cast<float>(originSum));
            _labelText = std::to_string(_winMoney);
            widgets::SetText(label, _labelText);
            break;
        }
    }
}

void LotteryBar::Fields(engine::FieldVisitor& f) {
    f("_arrow", _arrow);
    f("_maxEuler", _maxEuler);
    f("_speed", _speed);
    std::size_t zones = _eulerMultipliers.size();
    if (f.BeginList("_eulerMultipliers", zones)) {
        if (zones != _eulerMultipliers.size()) _eulerMultipliers.resize(zones);
        for (auto& zone : _eulerMultipliers) {
            f("euler", zone.euler);
            f("multiply", zone.multiply);
        }
        f.EndList();
    }
    f("_winMoney", _winMoney);
    f("_value", _value);
    f("_direction", _direction);
}

}  // namespace game
