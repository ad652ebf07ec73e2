#pragma once
// Base of the UI elements that draw (Image, RawImage, Text): a colour, whether presses stop at it
// (raycastTarget), and a tint that a button sets for its pressed and disabled looks.
#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Set by a Button's colour transition; multiplies color when drawn.
    Color tint{1, 1, 1, 1};

    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }
    // Queues the element's quads.
    virtual void Paint(UIPainter& painter) = 0;
    // Whether a press at `screen` (inside the rect) hits this element; images may refine it.
    virtual bool HitTest(const Vector2& local) const { (void)local; return true; }

    void Awake() override { RectTransform::Of(gameObject()); }
    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("raycastTarget", raycastTarget);
    }

protected:
    Color drawColor() const { return UIPainter::Multiply(color, tint); }
};

}  // namespace engine
