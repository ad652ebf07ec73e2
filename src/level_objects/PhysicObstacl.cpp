#include "level_objects/PhysicObstacl.h"

#include "flow/General.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void PhysicObstacl::OnCollisionEnter(const engine::Collision&) {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    // Only the first hit vibrates: after it the body is no longer kinematic.
    if (body->isKinematic())
        if (General* hub = General::Instance.get()) hub->PlayVibration();
    body->SetIsKinematic(false);
}

}  // namespace game
