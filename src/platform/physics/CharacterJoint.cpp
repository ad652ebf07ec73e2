/*
 * Each setter stores its value and calls Changed(false), so a joint that is already in the world
 * is rebuilt but does not take a new rest pose.
 */
#include "platform/physics/CharacterJoint.h"

namespace engine {

void CharacterJoint::SetSwingAxis(const Vector3& a) {
    swingAxis_ = a;
    Changed(false);
}

void CharacterJoint::SetLowTwistLimit(float degrees) {
    lowTwist_ = degrees;
    Changed(false);
}

void CharacterJoint::SetHighTwistLimit(float degrees) {
    highTwist_ = degrees;
    Changed(false);
}

void CharacterJoint::SetSwing1Limit(float degrees) {
    swing1_ = degrees;
    Changed(false);
}

void CharacterJoint::SetSwing2Limit(float degrees) {
    swing2_ = degrees;
    Changed(false);
}

}  // namespace engine
