#pragma once
// The launch strength meter: a value that swings between 0 and 1 while the bar is shown, drawn as
// the fill of an image with a marker riding along it. The push reads Value at the moment it happens.
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

class PowerBar : public engine::Behaviour<PowerBar> {
public:
    static constexpr const char* kTypeName = "PowerBar";

    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::RectTransform> _hinde;  // the marker moved along the bar
    float _speed = 1.2f;                         // value units per second

    float Value() const { return _value; }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    float _value = 0;
    float _direction = 1;
};

}  // namespace game
