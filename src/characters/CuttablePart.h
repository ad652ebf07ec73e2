#pragma once
// Marks a body part that a weapon's part cutter may cut, with the parts to cut together with it.
// Only a marker switched on counts: an enemy's parts carry theirs switched off from its start, and
// readying it for a cut-scene switches them on (making nothing in play); a used one is switched off.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class CuttablePart : public engine::Behaviour<CuttablePart> {
public:
    static constexpr const char* kTypeName = "CuttablePart";

    const std::vector<engine::Ref<engine::GameObject>>& ConnectedParts() const { return _connectedParts; }
    void SetConnectedParts(std::vector<engine::Ref<engine::GameObject>> parts) { _connectedParts = std::move(parts); }

    void Fields(engine::FieldVisitor& f) override { f("_connectedParts", _connectedParts); }

    // The part's marker that is on, or null.
    static CuttablePart* On(const engine::GameObject& part) {
        for (const auto& c : part.components())
            if (auto* marker = engine::ComponentCast<CuttablePart>(c.get()); marker && marker->enabled()) return marker;
        return nullptr;
    }
    // Switches on the part's marker, adding one when it has none.
    static void Ready(engine::GameObject& part) {
        if (On(part)) return;
        for (const auto& c : part.components())
            if (auto* marker = engine::ComponentCast<CuttablePart>(c.get())) {
                marker->SetEnabled(true);
                return;
            }
        part.AddComponent<CuttablePart>();
    }

private:
    std::vector<engine::Ref<engine::GameObject>> _connectedParts;
};

}  // namespace game
