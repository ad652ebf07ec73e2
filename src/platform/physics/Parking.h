#pragma once
// Parking by layer: an object waiting in a pool goes on the Parked layer, which meets nothing and
// puts its bodies to sleep, and its other components are switched off. These stay on, because
// switching them off would take its bodies out of the physics world.
#include "platform/engine/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

inline bool StaysOnWhenParked(Component& c) {
    return ComponentCast<Collider>(&c) || ComponentCast<Rigidbody>(&c) || ComponentCast<Joint>(&c);
}

}  // namespace engine
