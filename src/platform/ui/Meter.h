#pragma once
// A meter widget: a needle that sweeps 0..1 and back while running; Trigger starts or stops it.
#include "platform/engine/Component.h"

namespace engine {

class Meter : public Behaviour<Meter> {
public:
    static constexpr const char* kTypeName = "Meter";

    float speed = 1;  // sweeps per second

    void Trigger() { running_ = !running_; }
    bool running() const { return running_; }
    float value() const { return value_; }

    void Update() override;
    void Fields(FieldVisitor& f) override { f("speed", speed); }

private:
    float value_ = 0;
    float direction_ = 1;
    bool running_ = false;
};

}  // namespace engine
