#pragma once
// A ball joint for ragdolls: twist about `axis` between the low and high twist limits, swing about
// `swingAxis` up to swing1Limit and about the third axis up to swing2Limit (all in degrees).
// Joints that cannot swing (both swing limits under a few degrees) are simulated as hinges.
#include "platform/physics/Joint.h"

namespace engine {

class CharacterJoint : public Behaviour<CharacterJoint, Joint> {
public:
    static constexpr const char* kTypeName = "CharacterJoint";

    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& a);
    float lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(float degrees);
    float highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(float degrees);
    float swing1Limit() const { return swing1_; }
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return swing2_; }
    void SetSwing2Limit(float degrees);

    void Fields(FieldVisitor& f) override {
        Joint::Fields(f);
        f("swingAxis", swingAxis_);
        f("lowTwistLimit", lowTwist_);
        f("highTwistLimit", highTwist_);
        f("swing1Limit", swing1_);
        f("swing2Limit", swing2_);
    }

private:
    Vector3 swingAxis_{0, 1, 0};
    float lowTwist_ = -20;
    float highTwist_ = 70;
    float swing1_ = 40;
    float swing2_ = 40;
};

}  // namespace engine
