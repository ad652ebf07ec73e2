/*
 * Swings a value back and forth between 0 and 1 and draws it as an image's fill and a marker's
 * offset.
 */
#include "flow/PowerBar.h"

#include "platform/engine/Time.h"

namespace game {

void PowerBar::Update() {
    _value += _speed * engine::Time::deltaTime() * _direction;
    if (_direction < 0 && _value <= 0) {
        // Clamped before turning, so a long frame's overshoot is dropped: -0.05 becomes 0.
        _value = 0;
        _direction = 1;
    } else if (_direction > 0 && _value >= 1) {
        _value = 1;
        _direction = -1;
    }
    engine::Image* fill = _fill.get();
    if (fill) fill->SetFillAmount(_value);
    if (engine::RectTransform* marker = _hinde.get()) {
        // Without a fill image the marker stays at 0.
        const float width = fill ? fill->rectTransform().rect().width : 0;
        marker->anchoredPosition = {width * _value, 0};
    }
}

void PowerBar::Fields(engine::FieldVisitor& f) {
    f("_fill", _fill);
    f("_hinde", _hinde);
    f("_speed", _speed);
    f("_value", _value);
    f("_direction", _direction);
}

}  // namespace game
