#pragma once
// A coloured rectangle or a sprite: simple (stretched), sliced (borders kept, for panels and
// buttons) or filled (horizontal, vertical or radial fill amount, for bars and countdowns).
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

class Image : public Behaviour<Image, Graphic> {
public:
    static constexpr const char* kTypeName = "Image";

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.

    SpritePtr sprite;  // none: a plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Canvas units per sprite border pixel in sliced images.
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // The fill tween: fillAmount to `end` over `duration` seconds (scaled time unless SetUpdate(true)).
    Tween TweenFill(float end, float duration);

    void Paint(UIPainter& p) override;
    void Fields(FieldVisitor& f) override;

private:
    void PaintSliced(UIPainter& p, const Rect& r, Color c) const;
    void PaintFilled(UIPainter& p, const Rect& r, Color c) const;
    Rect FittedRect(const Rect& r) const;

    float fillAmount_ = 1;
};

}  // namespace engine
