#include "platform/ui/ScreenAnchor.h"

#include <glm/geometric.hpp>

#include "platform/render/Ray.h"

namespace engine {

void ScreenAnchor::Place() {
    RectTransform* r = rect.get();
    Camera* cam = camera ? camera.get() : Camera::main();
    if (!r || !cam) return;
    const Vector2 at = r->screenCenter();
    const Ray ray = cam->ScreenPointToRay(Vector3(at, 0));
    const Vector3 forward = cam->transform().forward();
    const float along = glm::dot(ray.direction, forward);
    if (along <= 1e-4f) return;
    transform().SetPositionAndRotation(ray.origin + ray.direction * (distance / along), cam->transform().rotation());
}

void ScreenAnchor::Fields(FieldVisitor& f) {
    f("rect", rect);
    f("camera", camera);
    f("distance", distance);
}

}  // namespace engine
