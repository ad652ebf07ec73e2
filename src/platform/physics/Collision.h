#pragma once
// What OnCollisionEnter receives: the other collider and its body, the contact points and the
// velocities of the impact. Delivered after the physics step, so the receiver's body already has
// its post-contact velocity.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0};       // midway between the two surfaces
    Vector3 normal{0};      // points from the other collider towards the receiving one
    float separation = 0;   // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // its body, null for a static collider
    // The other body's object when there is one, else the other collider's.
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    std::vector<ContactPoint> contacts;
    int contactCount = 0;
    // The other's velocity minus the receiver's, both taken before the step.
    Vector3 relativeVelocity{0};
    // Total impulse the solver applied at the contacts, pushing the receiver.
    Vector3 impulse{0};

    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

}  // namespace engine
