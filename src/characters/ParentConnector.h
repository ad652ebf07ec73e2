#pragma once
// Keeps a character's root object with its ragdoll: every physics step the root is moved after the
// simulated body, which is put back where it was.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class ParentConnector : public engine::Behaviour<ParentConnector> {
public:
    static constexpr const char* kTypeName = "ParentConnector";

    void SetTarget(engine::Transform* child);
    engine::Transform* Target() const { return _childTransform.get(); }
    const engine::Vector3& Offset() const { return _offset; }

    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_childTransform", _childTransform);
        f("_offset", _offset);
    }

private:
    engine::Ref<engine::Transform> _childTransform;
    engine::Vector3 _offset{0};
};

}  // namespace game
