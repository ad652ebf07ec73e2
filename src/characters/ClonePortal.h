#pragma once
// A clone portal of the level, labelled "x2", "x3"...: the player flying through it is joined by
// `_count` - 1 copies of itself that grow from nothing beside it. It works once; its trigger goes
// with the first use.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TextMesh.h"

namespace game {

class ClonePortal : public engine::Behaviour<ClonePortal> {
public:
    static constexpr const char* kTypeName = "ClonePortal";
    static constexpr float kGrowTime = 0.4f;

    // Settings.
    engine::Ref<engine::Collider> _collider;  // the portal's trigger
    engine::Ref<engine::GameObject> _clone;   // template: a player copy carrying a PlayerClone
    int _count = 2;                           // the multiplier: the portal makes _count - 1 clones
    engine::Ref<engine::TextMesh> _text;      // shows the multiplier

    // The portal's action; the component copy of the same name stays reachable.
    using engine::Behaviour<ClonePortal>::Clone;
    void Clone();
    bool IsUse() const { return _isUse; }
    // The clones this portal made that are still in play as its own: one destroyed, or parked by the
    // level's character pool (and perhaps taken since by another portal sharing the template), is not.
    std::vector<engine::GameObject*> Clones() const;

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_collider", _collider);
        f("_clone", _clone);
        f("_count", _count);
        f("_text", _text);
        f("_isUse", _isUse);
    }

private:
    bool _isUse = false;
    struct Made {
        engine::Ref<engine::GameObject> object;
        std::uint32_t lease = 0;  // CharacterPool::Lease when it was made
    };
    std::vector<Made> _clones;
};

}  // namespace game
