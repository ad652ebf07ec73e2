/*
 * Keeps enabled cameras in a shared list and stamps their activations from one global counter, so
 * that CameraBrain can settle ties, and eases a camera towards its follow and look-at targets when
 * UpdateState is called.
 */
#include "platform/cameras/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

static std::uint64_t g_stamps = 0;

const std::vector<VirtualCamera*>& VirtualCamera::live() { return LiveList<VirtualCamera>::All(); }

void VirtualCamera::OnEnable() {
    listed_.Add(this);
    stamp_ = ++g_stamps;
    stampedPriority_ = priority;
}

void VirtualCamera::OnDisable() { listed_.Remove(this); }

void VirtualCamera::SetPriority(int p) {
    priority = p;
    stamp_ = ++g_stamps;
    stampedPriority_ = p;
}

std::uint64_t VirtualCamera::activationStamp() {
    // A priority written straight into the field is noticed here.
    if (priority != stampedPriority_) {
        // If the fields of two cameras changed since the last query, the one asked later gets the
        // newer stamp.
        stamp_ = ++g_stamps;
        stampedPriority_ = priority;
    }
    return stamp_;
}

void VirtualCamera::SetTargets(Transform* followTarget, Transform* lookAtTarget) {
    follow = Ref<Transform>(followTarget);
    lookAt = Ref<Transform>(lookAtTarget);
}

// Exponential decay makes the result independent of the frame rate: with damping 0.25, one step of
// 0.25 s closes about 63% of the gap, and so do two of 0.125 s.
static float Approach(float delta, float damping, bool snap) {
    if (snap || damping <= 1e-4f) return 1;
    return 1 - std::exp(-std::max(delta, 0.0f) / damping);
}

void VirtualCamera::UpdateState(float delta, bool snap) {
    Transform& self = transform();
    if (Transform* f = follow.get()) {
        Vector3 offset = offsetInTargetSpace ? f->rotation() * followOffset : followOffset;
        Vector3 want = f->position() + offset;
        self.SetPosition(self.position() +
                         (want - self.position()) * Approach(delta, damping, snap));
    }
    // Aimed after the move, so the direction is taken from the new position.
    if (Transform* l = lookAt.get()) {
        Vector3 dir = l->position() + lookAtOffset - self.position();
        // With camera and aim point in the same place there is no direction to face, so the old
        // rotation is kept.
        if (math::SqrMagnitude(dir) > 1e-10f) {
            Quaternion want = math::LookRotation(dir);
            self.SetRotation(glm::slerp(self.rotation(), want, Approach(delta, lookAtDamping, snap)));
        }
    }
}

}  // namespace engine
