#pragma once
// The swinging arrow of the finish panel over a dial of multiplier zones; its label shows at every
// frame what the reward would become if the arrow stopped now.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace game {

class LotteryBar : public engine::Behaviour<LotteryBar> {
public:
    static constexpr const char* kTypeName = "LotteryBar";

    // A dial zone: from the centre out to `euler` degrees to either side, the reward times `multiply`.
    struct EulerMultiplier {
        float euler = 0;
        float multiply = 1;
    };

    engine::Ref<engine::Transform> _arrow;  // only its rotation about z is driven
    float _maxEuler = 45;                   // largest swing to either side, degrees
    float _speed = 2;                       // normalised position per second
    std::vector<EulerMultiplier> _eulerMultipliers;  // narrowest (centre) zone first
    float _value = 0;                       // normalised arrow position, -1..1
    float _direction = 1;                   // +1 or -1

    int WinMoney() const { return _winMoney; }
    const std::string& LabelText() const { return _labelText; }  // what the label shows
    bool IsRunning() const { return _running; }

    // Starts the swing with `sum` as the base reward; `label` shows the running value.
    void Activate(int sum, engine::GameObject* label);
    // Freezes the arrow and WinMoney.
    void Stop();

    void OnDisable() override { _running = false; }
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Motion(int originSum, engine::Ref<engine::GameObject> label);
    void Step(int originSum, engine::GameObject* label);

    int _winMoney = 0;
    std::string _labelText;
    bool _running = false;
};

}  // namespace game
