#pragma once
// A simulated body. Its colliders are the ones on its object and below it (down to the next body).
// Forces and impulses added between steps act at the next physics step; the transform follows the
// body after each step, and moving the transform from game code teleports the body.
#include "platform/engine/Component.h"
#include "platform/physics/RuntimeLink.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
// Discrete bodies can pass through thin surfaces when fast; the continuous modes sweep them.
// Bodies thinner than PhysicsWorld::autoContinuousBelowSize are swept whatever the mode says.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Behaviour<Rigidbody> {
public:
    static constexpr const char* kTypeName = "Rigidbody";

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Stored for the renderer; the simulation itself always runs at the fixed step.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int freezeBits);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w; }

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // Falls off linearly with the distance d from `position` to the centre of mass: force * (1 - d / radius),
    // nothing beyond the radius, full force when the radius is 0. Pushes away from `position` moved down
    // by `upwardsModifier`, through the centre of mass (no spin).
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies move there during the next step (pushing what is in the way); dynamic ones jump.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    Vector3 worldCenterOfMass() const;
    // The body's pose (the transform's after the last step).
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("mass", mass_);
        f("drag", drag_);
        f("angularDrag", angularDrag_);
        f("useGravity", useGravity_);
        f("isKinematic", isKinematic_);
        f("interpolation", interpolation_);
        f("collisionDetectionMode", collisionDetection_);
        f("detectCollisions", detectCollisions_);
        f("constraints", constraints_);
        f("maxAngularVelocity", maxAngularVelocity_);
    }

    physics_detail::BodyRec* record() const { return rec_.get(); }
    void SetRecord(physics_detail::BodyRec* r) { rec_.set(r); }

private:
    void SettingsChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    bool detectCollisions_ = true;
    int constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7;
    // Kept while the body is not in the world.
    Vector3 velocity_{0}, angularVelocity_{0};
    physics_detail::RuntimeLink<physics_detail::BodyRec> rec_;
};

}  // namespace engine
