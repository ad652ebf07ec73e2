#pragma once
// A rope simulated as a soft body: a line of nodes joined by stiff links, its two ends anchored to
// rigid bodies (either may be left unset: that end hangs free). The rope pulls on what holds it and
// what hangs from it, and passes through everything else: it neither collides nor shows in queries.
// It is built between the two anchor points as they stand at its first physics step, so the template
// places its bodies at the rope's length. When an anchor's body leaves the world the rope lets go of
// that end at once (no pointer to the body is kept).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class btSoftBody;
class btRigidBody;
class btSoftRigidDynamicsWorld;

namespace engine {

class Rigidbody;

class Rope : public Behaviour<Rope> {
public:
    static constexpr const char* kTypeName = "Rope";

    // Settings (read when the rope is built).
    Ref<Rigidbody> startBody;  // unset: the nearest body above the rope's object
    Vector3 startAnchor{0};    // in the start body's local space; with no start body set, the rope's own
    Ref<Rigidbody> endBody;
    Vector3 endAnchor{0};
    // A rope much lighter than its load converges badly and bounces on it like a spring: at 0.5 kg
    // in 8 links it stretches about 2 % under a jerked 1 kg ball, at 0.1 kg in 12 links 13 %.
    int segments = 8;
    float mass = 0.5f;  // of the whole rope
    // Position iterations per step. Bullet's default stretches a loaded rope several times over.
    int iterations = 128;

    bool built() const { return body_ != nullptr; }
    int nodeCount() const;
    Vector3 NodePosition(int i) const;
    // Length along the nodes now, and as built.
    float length() const;
    float restLength() const { return restLength_; }
    bool startAnchored() const;
    bool endAnchored() const;
    // Builds now if it can (both set bodies in the world); normally done at the first physics step.
    bool Build();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& f) override {
        f("startBody", startBody);
        f("startAnchor", startAnchor);
        f("endBody", endBody);
        f("endAnchor", endAnchor);
        f("segments", segments);
        f("mass", mass);
        f("iterations", iterations);
    }

    Rope() = default;
    Rope(const Rope& o);
    Rope& operator=(const Rope&) = delete;
    ~Rope() override;

private:
    void Teardown();
    bool Anchored(int node) const;

    btSoftBody* body_ = nullptr;  // owned; in the world while built
    btSoftRigidDynamicsWorld* world_ = nullptr;
    float restLength_ = 0;
    bool wanted_ = false;  // enabled and not built yet
};

namespace physics_detail {
// Every soft body of the world lets go of `body`; called before the body is deleted.
void ReleaseAnchors(btSoftRigidDynamicsWorld& world, const btRigidBody* body);
}  // namespace physics_detail

}  // namespace engine
