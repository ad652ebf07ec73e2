#pragma once
// What OnCollisionEnter receives: the other collider and its body, the contact points and the
// velocities of the impact. Delivered after the physics step, so the receiver's body already has
// its post-contact velocity. A plain value: a receiver may keep a copy, contacts included.
#include <array>
#include <cstddef>
#include <stdexcept>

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

// A collision's contact points, held in place, so that an event allocates nothing. Bullet keeps at
// most four points for a pair of bodies; eight leaves room for a pair met in two manifolds. Points
// past that are left out (the impulse still sums them all).
class ContactList {
public:
    static constexpr std::size_t kCapacity = 8;

    // False (and nothing kept) when the list is full.
    bool push_back(const ContactPoint& p) {
        if (size_ == kCapacity) return false;
        points_[size_++] = p;
        return true;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ContactPoint& operator[](std::size_t i) { return points_[i]; }
    const ContactPoint& operator[](std::size_t i) const { return points_[i]; }
    const ContactPoint& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("contact index out of range");
        return points_[i];
    }
    const ContactPoint* begin() const { return points_.data(); }
    const ContactPoint* end() const { return points_.data() + size_; }

private:
    std::array<ContactPoint, kCapacity> points_{};
    std::size_t size_ = 0;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // its body, null for a static collider
    // The other body's object when there is one, else the other collider's.
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    ContactList contacts;
    int contactCount = 0;
    // The other's velocity minus the receiver's, both taken before the step.
    Vector3 relativeVelocity{0};
    // Total impulse the solver applied at the contacts, pushing the receiver.
    Vector3 impulse{0};

    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

}  // namespace engine
