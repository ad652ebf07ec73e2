/*
 * Chooses the virtual camera that drives this object's transform and Camera, and moves them to its
 * pose or to a blend of two poses. A Step selects the driver, sets up a blend if the driver
 * changed, updates the cameras involved and applies the result. active_, from_, fromPose_ and
 * elapsed_ carry a blend from one Step to the next.
 */
#include "platform/cameras/CameraBrain.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace engine {

float CameraBrain::Ease(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

CameraBrain::Pose CameraBrain::PoseOf(VirtualCamera& v) const {
    return {v.transform().position(), v.transform().rotation(), v.fieldOfView};
}

CameraBrain::Pose CameraBrain::CurrentView() const {
    const Camera* cam = GetComponent<Camera>();
    return {transform().position(), transform().rotation(), cam ? cam->fieldOfView : 60.0f};
}

void CameraBrain::Apply(const Pose& p) {
    transform().SetPositionAndRotation(p.position, p.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = p.fov;
}

void CameraBrain::LateUpdate() { Step(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void CameraBrain::Step(float delta) {
    // 1. Pick the live camera of highest priority; ties go to the latest activation.
    VirtualCamera* best = nullptr;
    std::uint64_t bestStamp = 0;
    for (VirtualCamera* v : VirtualCamera::live()) {
        if (!v->isActiveAndEnabled()) continue;
        // Asked of every enabled camera, even one that cannot win, because the call is also what
        // notices a priority written straight to the field.
        std::uint64_t stamp = v->activationStamp();
        if (!best || v->priority > best->priority || (v->priority == best->priority && stamp > bestStamp)) {
            best = v;
            bestStamp = stamp;
        }
    }
    if (!best) {
        active_ = nullptr;
        blending_ = false;
        return;
    }

    // 2. A new driver: cut on the first one, otherwise blend from the outgoing view.
    if (best != active_.get()) {
        VirtualCamera* previous = active_.get();
        if (!previous) {
            blending_ = false;
        } else {
            // During a blend there is no single outgoing camera, so from_ stays empty and the new
            // blend starts from the fixed current view.
            from_ = blending_ ? Ref<VirtualCamera>() : Ref<VirtualCamera>(previous);
            fromPose_ = CurrentView();
            blending_ = blendTime > 0;
            elapsed_ = 0;
        }
        active_ = best;
        // Snapped, so a camera that sat idle starts at its targets instead of drifting in from an
        // old place.
        best->UpdateState(delta, true);
    } else {
        best->UpdateState(delta);
    }

    // 3. Move the camera.
    Pose to = PoseOf(*best);
    if (!blending_) {
        Apply(to);
        return;
    }
    VirtualCamera* from = from_.get();
    if (from && from->isActiveAndEnabled()) {
        from->UpdateState(delta);
        fromPose_ = PoseOf(*from);
    }
    elapsed_ += std::max(delta, 0.0f);
    // With 0.15 s of 0.6 s elapsed, t is 0.25 and w is 0.15625, so a field of view going from 60
    // to 40 stands at 56.875.
    float w = Ease(elapsed_ / blendTime);
    Apply({glm::mix(fromPose_.position, to.position, w), glm::slerp(fromPose_.rotation, to.rotation, w),
           fromPose_.fov + (to.fov - fromPose_.fov) * w});
    if (elapsed_ >= blendTime) {
        blending_ = false;
        from_ = nullptr;
    }
}

}  // namespace engine
