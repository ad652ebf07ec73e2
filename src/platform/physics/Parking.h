#pragma once
// Parking by layer: an object waiting in a pool goes on the Parked layer, which meets nothing and
// keeps its bodies asleep out of Bullet's world (their records, shapes and joints stay made), and
// its other components are switched off. These stay on, because switching them off would unmake
// its bodies and joints.
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

inline bool StaysOnWhenParked(Component& c) {
    return ComponentCast<Collider>(&c) || ComponentCast<Rigidbody>(&c) || ComponentCast<Joint>(&c);
}

// What parking changed in a pooled copy: the layers of it and its active children, and the
// components it switched off. Unpark gives them back; Repark parks the copy again from the record
// (nothing is collected or allocated then), for copies that go back to their pool after use.
class ParkedObject {
public:
    // Records and parks `object` and its active children.
    void Park(GameObject& object);
    void Unpark();
    void Repark();
    GameObject* object() const { return object_.get(); }

private:
    Ref<GameObject> object_;
    std::vector<std::pair<Ref<GameObject>, int>> layers_;
    std::vector<Ref<Component>> switchedOff_;
};

}  // namespace engine
