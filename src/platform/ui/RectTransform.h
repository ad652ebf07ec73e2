#pragma once
// The layout of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// pivot, anchored position and size delta, in canvas units (reference pixels). The hierarchy is the
// object's transform hierarchy up to the Canvas. The transform's local position (x, y) adds to the
// anchored position, its local scale (x, y) and its rotation about z apply around the pivot, so
// the tween layer's local move, scale and rotate work on UI elements too.
#include <array>

#include "platform/engine/Component.h"
#include "platform/render/Rect.h"

namespace engine {

class Canvas;

// A 2D affine map: p' = linear * p + offset.
struct Affine2D {
    glm::mat2 linear{1.0f};
    Vector2 offset{0};
    Vector2 operator*(const Vector2& p) const { return linear * p + offset; }
    Affine2D operator*(const Affine2D& o) const { return {linear * o.linear, linear * o.offset + offset}; }
    Affine2D Inverse() const {
        glm::mat2 inv = glm::inverse(linear);
        return {inv, -(inv * offset)};
    }
    // How many screen pixels one local unit spans (the larger axis).
    float Scale() const { return std::max(glm::length(linear[0]), glm::length(linear[1])); }
    bool Rotated() const { return std::abs(linear[0][1]) > 1e-6f || std::abs(linear[1][0]) > 1e-6f; }
};

class RectTransform : public Behaviour<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The RectTransform on `object`, added when missing.
    static RectTransform& Of(GameObject& object);

    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();
    // Anchors and pivot at one point of the parent (0..1), with a fixed size.
    void Place(const Vector2& anchorAndPivot, const Vector2& position, const Vector2& size);
    // Width and height in canvas units, keeping the anchors.
    void SetSize(const Vector2& size);

    // The rectangle in its own space (origin at the pivot), canvas units.
    Rect rect() const;
    // From its own space to screen pixels (origin bottom-left).
    Affine2D localToScreen() const;
    // Bottom-left, bottom-right, top-right, top-left in screen pixels.
    std::array<Vector2, 4> screenCorners() const;
    // The screen-pixel bounds of the corners.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    bool ContainsScreenPoint(const Vector2& screen) const;
    Vector2 ScreenToLocal(const Vector2& screen) const;

    // The nearest RectTransform above, or null at the canvas (or an orphan element).
    RectTransform* parentRect() const;
    // The canvas the element belongs to, or null.
    Canvas* canvas() const;

    // Extra scale about the pivot that a component applies for a moment (a pressed button).
    float transientScale = 1;

    // This element's rect and map, given its parent's (used by the layout walk).
    void Compute(const Rect& parentRect, const Affine2D& parentMap, Rect& rect, Affine2D& map) const;

    void Fields(FieldVisitor& f) override;

private:
    void Resolve(Rect& rect, Affine2D& map) const;
};

}  // namespace engine
