#pragma once
// The in-flight body icon: one break overlay per body part and the counter of intact parts. The
// player opens the revival screen when the counter reaches 1; the cannon and the finish read it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

class UIBody : public engine::Behaviour<UIBody> {
public:
    static constexpr const char* kTypeName = "UIBody";
    static constexpr int kBodyParts = 15;

    std::vector<engine::Ref<engine::GameObject>> _parts;  // one overlay per body-part index
    engine::Ref<engine::Text> _countText;

    int Count() const { return _count; }
    // The number of overlays; a counter built without overlays still counts the fifteen parts.
    int MaxCount() const { return _parts.empty() ? kBodyParts : static_cast<int>(_parts.size()); }

    // Part `index` broke: its overlay shows and the counter drops by one (never below 0).
    void BreakPart(int index);
    // All parts intact again (revival).
    void ResetParts();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ShowCount();

    int _count = kBodyParts;
};

}  // namespace game
