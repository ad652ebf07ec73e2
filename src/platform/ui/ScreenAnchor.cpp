/*
 * Places an object in the world where a UI rect appears on the screen, at a set depth from a
 * camera. Center supplies the rect's screen centre and lays it out again only when the transform's
 * version or the packed layout inputs differ from last time. PlaceAt carries that point along the
 * camera's ray, and Place joins the two with a forced fresh centre.
 */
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
    // Comparing bits is exact, and a NaN equals itself instead of forcing a new layout each time.
    std::memcpy(&bits, &f, sizeof bits);
    out.push_back(bits);
}
void Put(std::vector<std::uint64_t>& out, const Vector2& v) {
    Put(out, v.x);
    Put(out, v.y);
}

}  // namespace

bool ScreenAnchor::LayoutInputs(std::vector<std::uint64_t>& out) const {
    out.clear();
    out.push_back(static_cast<std::uint64_t>(Screen::width()) << 32 | static_cast<std::uint32_t>(Screen::height()));
    for (const Link& l : chain_) {
        // The flag tells a rect that was never there from one that has since gone, which makes the
        // chain invalid.
        if (l.hasRect) {
            const RectTransform* up = l.rect.get();
            if (!up) return false;
            for (const Vector2& v : {up->anchorMin, up->anchorMax, up->pivot, up->anchoredPosition, up->sizeDelta}) Put(out, v);
            Put(out, up->transientScale);
        }
        if (l.hasCanvas) {
            const Canvas* c = l.canvas.get();
            if (!c) return false;
            Put(out, c->referenceResolution);
            Put(out, c->matchWidthOrHeight);
        }
    }
    return true;
}

Vector2 ScreenAnchor::Center(bool fresh) {
    RectTransform* r = rect.get();
    // With the rect gone, the last known centre stands.
    if (!r) return center_;
    const std::uint64_t stamp = r->transform().version();
    if (fresh || r != chainOf_ || stamp != chainStamp_) {
        chain_.clear();
        for (const Transform* t = &r->transform(); t; t = t->parent()) {
            const GameObject& o = t->gameObject();
            RectTransform* up = o.GetComponent<RectTransform>();
            Canvas* c = o.GetComponent<Canvas>();
            if (up || c) chain_.push_back({up, c, up != nullptr, c != nullptr});
        }
        chainOf_ = r;
        chainStamp_ = stamp;
        fresh = true;
    }
    if (!LayoutInputs(scratch_)) {
        chainOf_ = nullptr;  // a piece of the chain went: take it again next time
        fresh = true;
    }
    if (fresh || scratch_ != laidOutFrom_) {
        center_ = r->screenCenter();
        // Swapping keeps both buffers' storage for reuse; LayoutInputs clears the scratch one
        // before filling it.
        laidOutFrom_.swap(scratch_);
    }
    return center_;
}

void ScreenAnchor::Place() { PlaceAt(Center(true)); }

void ScreenAnchor::PlaceAt(const Vector2& at) {
    RectTransform* r = rect.get();
    Camera* cam = camera ? camera.get() : Camera::main();
    if (!r || !cam) return;
    const Ray ray = cam->ScreenPointToRay(Vector3(at, 0));
    const Vector3 forward = cam->transform().forward();
    const float along = glm::dot(ray.direction, forward);
    // A ray sideways to or behind the view never reaches the depth, so the object stays put.
    if (along <= 1e-4f) return;
    // Dividing by along makes distance a depth along the view, not a length along the ray: 8 at an
    // along of 0.8 travels 10.
    transform().SetPositionAndRotation(ray.origin + ray.direction * (distance / along), cam->transform().rotation());
}

void ScreenAnchor::Fields(FieldVisitor& f) {
    f("rect", rect);
    f("camera", camera);
    f("distance", distance);
}

}  // namespace engine
