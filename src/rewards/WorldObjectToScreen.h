#pragma once
// Pins a 3D model to an anchor of the UI: after every frame's updates the model stands at the
// anchor's world position plus an offset, so rotating part models stay on their screen spot.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class WorldObjectToScreen : public engine::Behaviour<WorldObjectToScreen> {
public:
    static constexpr const char* kTypeName = "WorldObjectToScreen";

    void Init(engine::Transform* screenPoint, const engine::Vector3& offset);

    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_transform", _transform);
        f("_screenPoint", _screenPoint);
        f("_offset", _offset);
    }

private:
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _screenPoint;
    engine::Vector3 _offset{0};
};

}  // namespace game
