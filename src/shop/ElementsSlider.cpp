/*
 * Eases the icon row towards the offset of the item in view and sets which arrows can be pressed.
 * SetIndex only moves the target; Update then closes the distance over the following frames.
 */
#include "shop/ElementsSlider.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace game {

void ElementsSlider::RefreshUI(int current, int count) {
    if (engine::Button* left = _left.get()) left->interactable = current > 0;
    if (engine::Button* right = _right.get()) right->interactable = current < count - 1;
}

void ElementsSlider::Update() {
    engine::RectTransform* row = _parent.get();
    if (!row) return;
    const float target = _steep * static_cast<float>(_index);
    const float x = row->anchoredPosition.x;
    const float step = engine::Time::deltaTime() * _speed * (target - x);
    // With the defaults, index 2 gives a target of -600; from 0, a frame of 0.02 s moves the row
    // by 0.02 * 10 * -600 = -120. The steps shrink with the distance, so one below 0.05 jumps to
    // the target to end the approach.
    if (std::abs(step) < 0.05f) row->anchoredPosition.x = target;
    else row->anchoredPosition.x = x + step;
}

void ElementsSlider::Fields(engine::FieldVisitor& f) {
    f("_parent", _parent);
    f("_speed", _speed);
    f("_steep", _steep);
    f("_right", _right);
    f("_left", _left);
    f("_index", _index);
}

}  // namespace game
