#pragma once
// Fades and locks a whole UI subtree: alpha multiplies into every element below; without
// interactable its buttons look and act disabled; without blocksRaycasts presses pass through it.
#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& f) override {
        f("alpha", alpha);
        f("interactable", interactable);
        f("blocksRaycasts", blocksRaycasts);
    }
};

}  // namespace engine
