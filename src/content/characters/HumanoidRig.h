#pragma once
// The ragdoll of the 1.85 m humanoid: fifteen bones in body-part index order, each with a body of
// the humanoid's mass, its collider, a character joint to its parent with human limits, a part
// component and a hidden plain mesh object for when the part hangs detached.
#include <array>

#include "content/HumanoidShape.h"
#include "platform/engine/GameObject.h"

namespace content {

// The joint limits of one bone (degrees). Twist is about the bone's x axis (its bending axis: a
// positive twist swings the bone's lower end backwards), swing1 about its z axis (sideways),
// swing2 about its own length. Both swings zero make a hinge.
struct JointLimits {
    float lowTwist, highTwist, swing1, swing2;
};
const JointLimits& HumanoidJointLimits(int bodyPart);

// Builds the bones below `parent` (the pelvis a child of it, the rest nested as in kHumanoid).
std::array<engine::GameObject*, 15> BuildHumanoidBones(engine::Transform& parent);

}  // namespace content
