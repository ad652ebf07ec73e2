#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    if (!Engine::Exists()) return nullptr;
    for (Light* l : Engine::Current().FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
