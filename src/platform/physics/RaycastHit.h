#pragma once
// The nearest hit of a ray query.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the hit collider's body, null when static
    Ref<Transform> transform;  // the body's transform when there is one, else the collider's
};

}  // namespace engine
