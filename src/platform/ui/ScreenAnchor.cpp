#include "platform/ui/ScreenAnchor.h"

#include <cstring>

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Ray.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

void Put(std::vector<std::uint64_t>& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    out.push_back(bits);
}
void Put(std::vector<std::uint64_t>& out, const Vector2& v) {
    Put(out, v.x);
    Put(out, v.y);
}
void Put(std::vector<std::uint64_t>& out, const void* p) { out.push_back(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

void ScreenAnchor::Inputs(std::vector<std::uint64_t>& out) const {
    out.clear();
    RectTransform* r = rect.get();
    Camera* cam = camera ? camera.get() : Camera::main();
    Put(out, r);
    Put(out, cam);
    if (!r || !cam) return;
    out.push_back(static_cast<std::uint64_t>(Screen::width()) << 32 | static_cast<std::uint32_t>(Screen::height()));
    out.push_back(static_cast<std::uint64_t>(cam->pixelWidth()) << 32 | static_cast<std::uint32_t>(cam->pixelHeight()));
    for (float f : {distance, cam->fieldOfView, cam->nearClipPlane, cam->farClipPlane, cam->orthographicSize})
        Put(out, f);
    out.push_back(cam->orthographic);
    out.push_back(cam->transform().version());
    out.push_back(transform().version());
    // The layout chain: every rectangle and canvas up to the top (the rectangle's stamp covers the
    // transforms on it).
    out.push_back(r->transform().version());
    for (const Transform* t = &r->transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (const RectTransform* up = o.GetComponent<RectTransform>()) {
            Put(out, up);
            for (const Vector2& v : {up->anchorMin, up->anchorMax, up->pivot, up->anchoredPosition, up->sizeDelta}) Put(out, v);
            Put(out, up->transientScale);
        }
        if (const Canvas* c = o.GetComponent<Canvas>()) {
            Put(out, c);
            Put(out, c->referenceResolution);
            Put(out, c->matchWidthOrHeight);
        }
    }
}

void ScreenAnchor::LateUpdate() {
    Inputs(scratch_);
    if (scratch_ == placedFrom_) return;
    Place();
}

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
    Inputs(placedFrom_);  // after the move: the own stamp is part of it
}

void ScreenAnchor::Fields(FieldVisitor& f) {
    f("rect", rect);
    f("camera", camera);
    f("distance", distance);
}

}  // namespace engine
