#pragma once
// Holds this body rigidly to the connected body (or to the world) in the pose it had at set-up.
#include "platform/physics/Joint.h"

namespace engine {

class FixedJoint : public Behaviour<FixedJoint, Joint> {
public:
    static constexpr const char* kTypeName = "FixedJoint";
};

}  // namespace engine
