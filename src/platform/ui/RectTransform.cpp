/*
 * Works out an element's rectangle and its map to the screen from the anchors, pivot, offsets and
 * transform. Resolve climbs to the root canvas, or to an element with no parent rect, and Compute
 * applies each level on the way back. The public queries each make this walk and cache nothing, so
 * they reflect the current fields but cost a step per ancestor.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFields.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
    anchorMin = Vector2(0);
    anchorMax = Vector2(1);
    anchoredPosition = Vector2(0);
    sizeDelta = Vector2(0);
}

void RectTransform::Place(const Vector2& anchorAndPivot, const Vector2& position, const Vector2& size) {
    // Sharing one point ties the same corner or edge of both: (1, 1) with position (-10, -10)
    // tucks the top right corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetSize(const Vector2& size) {
    Rect r = rect();
    // The size is the anchor span plus sizeDelta, so only the difference is added: an element
    // stretched to 800 wide and asked for 500 gets a delta of -300.
    sizeDelta += size - Vector2(r.width, r.height);
}

RectTransform* RectTransform::parentRect() const {
    // The root canvas gets its layout from RootLayout, so the chain stops there whatever lies
    // above it.
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return nullptr;
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void RectTransform::Compute(const Rect& parent, const Affine2D& parentMap, Rect& out, Affine2D& map) const {
    Vector2 pmin(parent.x, parent.y), psize(parent.width, parent.height);
    Vector2 a0 = pmin + anchorMin * psize;
    Vector2 a1 = pmin + anchorMax * psize;
    // Under a parent 800 wide, anchors 0 to 1 with a delta of -40 give 760.
    Vector2 size = (a1 - a0) + sizeDelta;
    const Transform& t = transform();
    Vector2 at = a0 + (a1 - a0) * pivot + anchoredPosition + Vector2(t.localPosition());
    // The origin is the pivot: 100 wide with a pivot of 0.5 runs from -50 to 50. Rotation and
    // scale therefore turn about the pivot.
    out = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Rotation about z only: the angle of the local x axis in the xy plane.
    Vector3 xAxis = t.localRotation() * Vector3(1, 0, 0);
    float angle = std::atan2(xAxis.y, xAxis.x);
    float c = std::cos(angle), s = std::sin(angle);
    Vector2 scale = Vector2(t.localScale()) * transientScale;
    glm::mat2 rs(Vector2(c, s) * scale.x, Vector2(-s, c) * scale.y);  // columns
    // The element's own map applies first and the parent's after it, so the order of the product
    // matters.
    map = parentMap * Affine2D{rs, at};
}

void RectTransform::Resolve(Rect& out, Affine2D& map) const {
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->RootLayout(out, map);
        return;
    }
    Rect parent;
    // Stays the identity when there is no parent rect.
    Affine2D parentMap;
    if (RectTransform* p = parentRect()) {
        p->Resolve(parent, parentMap);
    } else {
        // An element outside any canvas lays out in the screen, one unit a pixel.
        parent = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    Compute(parent, parentMap, out, map);
}

Rect RectTransform::rect() const {
    Rect r;
    Affine2D m;
    Resolve(r, m);
    return r;
}

Affine2D RectTransform::localToScreen() const {
    Rect r;
    Affine2D m;
    Resolve(r, m);
    return m;
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    Rect r;
    Affine2D m;
    Resolve(r, m);
    return {m * Vector2(r.x, r.y), m * Vector2(r.xMax(), r.y), m * Vector2(r.xMax(), r.yMax()),
            m * Vector2(r.x, r.yMax())};
}

Rect RectTransform::screenRect() const {
    auto c = screenCorners();
    // Bounds of all four corners, so a 100 by 100 square turned by 45 degrees gives about 141 by
    // 141.
    Vector2 lo = c[0], hi = c[0];
    for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::screenCenter() const {
    Rect r = screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

Vector2 RectTransform::ScreenToLocal(const Vector2& screen) const { return localToScreen().Inverse() * screen; }

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Rect r;
    Affine2D m;
    Resolve(r, m);
    // An element scaled to nothing has no inverse map and contains no point.
    if (std::abs(glm::determinant(m.linear)) < 1e-12f) return false;
    // Testing in the element's own space keeps the answer exact for a rotated rectangle, where the
    // screen bounds would take in too much.
    Vector2 p = m.Inverse() * screen;
    return r.Contains(p.x, p.y);
}

void RectTransform::Fields(FieldVisitor& f) {
    ui_fields::Visit(f, "anchorMin", anchorMin);
    ui_fields::Visit(f, "anchorMax", anchorMax);
    ui_fields::Visit(f, "pivot", pivot);
    ui_fields::Visit(f, "anchoredPosition", anchoredPosition);
    ui_fields::Visit(f, "sizeDelta", sizeDelta);
}

}  // namespace engine
