#pragma once
// A clone portal of the level ("x2", "x3"...): the player flying through it is joined by copies.
// Placeholder: works once and logs; making the clones comes with the player-clones feature.
#include "platform/engine/Component.h"

namespace game {

class ClonePortal : public engine::Behaviour<ClonePortal> {
public:
    static constexpr const char* kTypeName = "ClonePortal";

    int _count = 2;  // the multiplier: the portal makes _count - 1 clones

    // Placeholder: marks the portal used; the clones come with the player-clones feature.
    void Clone();
    bool IsUse() const { return _isUse; }

    void Fields(engine::FieldVisitor& f) override {
        f("_count", _count);
        f("_isUse", _isUse);
    }

private:
    bool _isUse = false;
};

}  // namespace game
