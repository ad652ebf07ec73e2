/*
 * Gives root canvases their size, scale and order on the screen. Enabled canvases are kept in a
 * live list, from which RootCanvases picks those with no canvas above them. RootLayout combines
 * pixelRect, scaleFactor and size into a rectangle in canvas units and the map from it to pixels.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/SmallSort.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UISystem.h"

namespace engine {

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    UISystem::Find();  // the canvas is laid out, drawn and given pointers from now on
}

void Canvas::OnEnable() { listed_.Add(this); }
void Canvas::OnDisable() { listed_.Remove(this); }

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::pixelRect() const { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

float Canvas::scaleFactor() const {
    Rect r = pixelRect();
    // Keeps a zero or negative reference size out of the divisions below.
    float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(r.width / rw), logH = std::log2(r.height / rh);
    // Blending logarithms treats doubling and halving alike. With a reference of 1080 x 1920 on a
    // 2160 x 1920 screen, the factor is 2 at match 0, 1 at match 1 and about 1.41 at 0.5.
    return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::size() const {
    Rect r = pixelRect();
    return Vector2(r.width, r.height) / scaleFactor();
}

Camera* Canvas::eventCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

void Canvas::RootLayout(Rect& rect, Affine2D& map) const {
    Rect px = pixelRect();
    float s = scaleFactor();
    Vector2 sz = size();
    // The origin is the canvas centre; the map scales by s and moves it to the screen centre, so
    // the corner at -sz / 2 lands on pixel (0, 0).
    rect = {-sz.x / 2, -sz.y / 2, sz.x, sz.y};
    map.linear = glm::mat2(s);
    map.offset = Vector2(px.x + px.width / 2, px.y + px.height / 2);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : LiveList<Canvas>::All())
        if (c->isRootCanvas()) out.push_back(c);
    // Ascending order; the stable sort leaves canvases with equal sortingOrder in the order of the
    // live list.
    StableSortInPlace(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void Canvas::Fields(FieldVisitor& f) {
    f("renderMode", renderMode);
    f("worldCamera", worldCamera);
    f("planeDistance", planeDistance);
    ui_fields::Visit(f, "referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortingOrder", sortingOrder);
}

}  // namespace engine
