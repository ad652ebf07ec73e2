#pragma once
// The level progress bar of the flight: the player sets 0 at the launch height and 1 at the finish;
// the fill follows and a marker travels between the bar's two ends.
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

class ProcessBar : public engine::Behaviour<ProcessBar> {
public:
    static constexpr const char* kTypeName = "ProcessBar";

    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::RectTransform> _arrow;  // the marker

    // Not clamped: a player above the launch height reads below 0.
    void SetValue(float value);
    float Value() const { return _value; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Measure();

    float _value = 0;
    float _startPositionX = 0;
    float _difference = 0;
    bool _measured = false;
};

}  // namespace game
