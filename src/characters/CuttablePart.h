#pragma once
// Marks a body part that a weapon's part cutter may cut, with the parts to cut together with it.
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

private:
    std::vector<engine::Ref<engine::GameObject>> _connectedParts;
};

}  // namespace game
