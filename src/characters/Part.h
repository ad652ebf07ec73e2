#pragma once
// One piece of the assembly animation: a plain mesh with a rigid body; its priority is the wave
// in which it flies into the cannon (higher first, negative never).
#include "platform/engine/Component.h"

namespace game {

class Part : public engine::Behaviour<Part> {
public:
    static constexpr const char* kTypeName = "Part";

    int Priority = 0;

    void Fields(engine::FieldVisitor& f) override { f("Priority", Priority); }
};

}  // namespace game
