#include "flow/ProcessBar.h"

namespace game {

void ProcessBar::Start() { Measure(); }

// The marker's travel is measured once, from where the layout put it; a value set before the bar's
// first frame measures it then, so an early SetValue does not move the marker from x = 0.
void ProcessBar::Measure() {
    if (_measured) return;
    _measured = true;
    if (engine::RectTransform* marker = _arrow.get()) _startPositionX = marker->anchoredPosition.x;
    const float width = _fill ? _fill->rectTransform().rect().width : 0;
    _difference = width - 2 * _startPositionX;
}

void ProcessBar::SetValue(float value) {
    Measure();
    _value = value;
    if (engine::Image* fill = _fill.get()) fill->SetFillAmount(value);
    if (engine::RectTransform* marker = _arrow.get())
        marker->anchoredPosition.x = _startPositionX + value * _difference;
}

void ProcessBar::Fields(engine::FieldVisitor& f) {
    f("_fill", _fill);
    f("_arrow", _arrow);
    f("_value", _value);
    f("_startPositionX", _startPositionX);
    f("_difference", _difference);
    f("_measured", _measured);
}

}  // namespace game
