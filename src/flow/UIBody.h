#pragma once
// The in-flight body icon: one overlay per body part and the counter of intact parts.
// Placeholder: keeps the counter; the overlays and the label come with the break-display feature.
#include "platform/engine/Component.h"

namespace game {

class UIBody : public engine::Behaviour<UIBody> {
public:
    static constexpr const char* kTypeName = "UIBody";

    int Count() const { return _count; }
    int MaxCount() const { return _maxCount; }

    // Placeholder: lowers the counter; showing the part's overlay comes with the break display.
    void BreakPart(int index);
    // Placeholder: all parts intact again.
    void ResetParts();

    void Fields(engine::FieldVisitor& f) override {
        f("_count", _count);
        f("_maxCount", _maxCount);
    }

private:
    int _maxCount = 15;
    int _count = 15;
};

}  // namespace game
