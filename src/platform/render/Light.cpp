/*
 * Reads light direction from the transform and picks the longest-listed live light as main.
 */
#include "platform/render/Light.h"

#include "platform/engine/Transform.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    const auto& all = LiveList<Light>::All();
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
