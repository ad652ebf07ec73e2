#pragma once
// The trigger over one multiplier square of the finish zone: a part of the player reaching it
// tells the finish zone which square the cannon shot reached.
#include "platform/engine/Component.h"

namespace content {

class MultiplierSquare : public engine::Behaviour<MultiplierSquare> {
public:
    static constexpr const char* kTypeName = "MultiplierSquare";

    int Index = 0;  // 0 is x2

    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override { f("Index", Index); }
};

}  // namespace content
