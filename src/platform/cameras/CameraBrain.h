#pragma once
// Sits on the main camera and lets the live VirtualCamera of highest priority drive it. A change of
// driver blends over blendTime (0.6 s) with a cubic ease in-out (3t^2 - 2t^3) in position, rotation
// (slerp) and field of view, from the outgoing camera while it stays live (else from where the view
// was); a change during a blend starts a new blend from the current view. The first driver cuts in.
// Runs in LateUpdate, after game code has moved the targets; headless as well.
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Component.h"

namespace engine {

class CameraBrain : public Behaviour<CameraBrain> {
public:
    static constexpr const char* kTypeName = "CameraBrain";

    float blendTime = 0.6f;
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }

    static float Ease(float t);
    // One update of `delta` seconds (LateUpdate calls it with the frame's delta).
    void Step(float delta);

    void LateUpdate() override;
    void Fields(FieldVisitor& f) override {
        f("blendTime", blendTime);
        f("ignoreTimeScale", ignoreTimeScale);
        f("active", active_);
        f("from", from_);
    }

private:
    struct Pose {
        Vector3 position{0};
        Quaternion rotation = math::Identity();
        float fov = 60;
    };
    Pose PoseOf(VirtualCamera& v) const;
    Pose CurrentView() const;
    void Apply(const Pose& p);

    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_;  // the outgoing camera, used while it stays live
    Pose fromPose_;
    bool blending_ = false;
    float elapsed_ = 0;
};

}  // namespace engine
