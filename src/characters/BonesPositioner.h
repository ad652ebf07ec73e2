#pragma once
// Makes a skin model's bones copy the pose of the ragdoll's bones (matched by name) after every frame.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class BonesPositioner : public engine::Behaviour<BonesPositioner> {
public:
    static constexpr const char* kTypeName = "BonesPositioner";

    std::vector<engine::Ref<engine::Transform>> Bones;  // the source bones (the ragdoll's), in a fixed order

    // Candidates are every transform below `followParent`, itself included, depth first.
    void InitilizeBones(engine::Transform& followParent);
    void InitilizeBones(const std::vector<engine::Transform*>& followBones);

    // The follow bone matched to source bone i (null when no candidate had its name).
    engine::Transform* FollowBone(std::size_t i) const {
        return i < _followBones.size() ? _followBones[i].get() : nullptr;
    }

    // Copies the pose now; LateUpdate does it after every frame's updates.
    void CopyPose();
    void LateUpdate() override { CopyPose(); }
    void Fields(engine::FieldVisitor& f) override {
        f("Bones", Bones);
        f("_followBones", _followBones);
    }

private:
    std::vector<engine::Ref<engine::Transform>> _followBones;
    // Per bone, the source's and the follower's versions after the last copy: a bone pair that
    // neither moved since is not copied again (a resting ragdoll's skin costs nothing).
    struct Copied {
        std::uint64_t source = 0, follow = 0;
    };
    std::vector<Copied> _copied;
};

}  // namespace game
