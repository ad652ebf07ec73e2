#pragma once
// The keyboard test bench of the two meter widgets, shown with the developer panels (F1): S
// triggers both meters, D writes their values into the label.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Meter.h"

namespace game {

class CheatPanel;

class MeterUsingScript : public engine::Behaviour<MeterUsingScript> {
public:
    static constexpr const char* kTypeName = "MeterUsingScript";

    engine::Ref<engine::Meter> curvedMeter, straightMeter;
    std::string valueDisplayText;
    engine::Ref<CheatPanel> _panel;  // the bench answers its keys while this panel is open

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Draw();
    int _overlay = 0;
};

}  // namespace game
