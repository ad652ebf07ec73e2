#pragma once
// A camera placement the CameraBrain can hand the main camera to: a priority, an optional follow
// target (position = target + offset, damped) and look-at target (damped aim), and a field of view.
// Of the live (enabled, active) ones, the highest priority drives; ties go to the one activated
// most recently, where enabling it or changing its priority both count as activating it.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/render/LiveList.h"

namespace engine {

class VirtualCamera : public Behaviour<VirtualCamera> {
public:
    static constexpr const char* kTypeName = "VirtualCamera";

    int priority = 0;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    // Where the camera sits relative to the follow target: in world axes, or in the target's own
    // frame when offsetInTargetSpace (a tumbling ragdoll would spin the camera with it).
    Vector3 followOffset{0, 2, -6};
    bool offsetInTargetSpace = false;
    Vector3 lookAtOffset{0};
    // Seconds to close about two thirds of the gap to the wanted position / aim; 0 snaps.
    float damping = 0.25f;
    float lookAtDamping = 0.1f;
    float fieldOfView = 60;

    // Sets the priority and counts as an activation (wins ties against earlier ones).
    void SetPriority(int p);
    // Follows and looks at `target` (either may be null).
    void SetTargets(Transform* followTarget, Transform* lookAtTarget);
    // Moves and turns towards the targets; `snap` ignores the damping.
    void UpdateState(float delta, bool snap = false);
    // A stamp that grows with each activation (see above).
    std::uint64_t activationStamp();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("priority", priority);
        f("follow", follow);
        f("lookAt", lookAt);
        f("followOffset", followOffset);
        f("offsetInTargetSpace", offsetInTargetSpace);
        f("lookAtOffset", lookAtOffset);
        f("damping", damping);
        f("lookAtDamping", lookAtDamping);
        f("fieldOfView", fieldOfView);
    }

    // Enabled on active objects.
    static const std::vector<VirtualCamera*>& live();

private:
    std::uint64_t stamp_ = 0;
    int stampedPriority_ = 0;
    LiveList<VirtualCamera> listed_;
};

}  // namespace engine
