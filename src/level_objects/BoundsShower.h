#pragma once
// Keeps a copy of its object's world bounds up to date every frame, for inspection in the debug panels.
#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"

namespace game {

class BoundsShower : public engine::Behaviour<BoundsShower> {
public:
    static constexpr const char* kTypeName = "BoundsShower";

    const engine::Bounds& CurrentBounds() const { return _bounds; }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_bounds.center", _bounds.center);
        f("_bounds.extents", _bounds.extents);
    }

private:
    engine::Bounds _bounds;
};

}  // namespace game
