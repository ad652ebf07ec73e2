/*
 * Paints a sprite, or a plain rect without one, as coloured quads whose shape depends on the image
 * type. Paint combines colour and tint, then draws a single quad, a nine-part grid that keeps its
 * borders, or a partly filled shape. The partial fills compute texture coordinates against the
 * whole rect, so a changing fill uncovers the picture instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/tween/Tweens.h"

namespace engine {

namespace {

Rect UvOf(const Sprite* s) { return s ? s->uv : Rect{0, 0, 1, 1}; }

std::shared_ptr<TextureBase> TexOf(const Sprite* s) {
    return s ? std::static_pointer_cast<TextureBase>(s->texture) : nullptr;
}

// The texture coordinate of a point of `r`, mapped linearly onto `uv`.
Vector2 UvAt(const Rect& r, const Rect& uv, const Vector2& p) {
    // A rect without width or height maps to the start of uv on that axis, which avoids a division
    // by zero.
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Tween Image::TweenFill(float end, float duration) {
    Image* self = this;
    // The tween writes through SetFillAmount, so values an easing carries past the ends are
    // clamped to 0 to 1.
    return Tweens::To<float>(*this, [self] { return self->fillAmount_; }, [self](float v) { self->SetFillAmount(v); },
                             end, duration);
}

// Shrinks one side and centres the result. A 200x100 sprite in a 300x300 rect has aspect 2, so it
// becomes 300x150, moved up by 75. The rect is returned unchanged when there is no sprite or a
// height is not positive.
Rect Image::FittedRect(const Rect& r) const {
    if (!preserveAspect || !sprite || sprite->pixelHeight() <= 0 || r.height <= 0) return r;
    float aspect = sprite->pixelWidth() / sprite->pixelHeight();
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void Image::Paint(UIPainter& p) {
    Color c = drawColor();
    switch (type) {
        case Type::Sliced:
            // A sprite without borders has nothing to slice and is stretched over the full rect;
            // preserveAspect does not apply to this type.
            if (sprite && sprite->border != Vector4(0)) return PaintSliced(p, p.rect, c);
            return p.Quad(p.rect, UvOf(sprite.get()), c, TexOf(sprite.get()));
        case Type::Filled: return PaintFilled(p, FittedRect(p.rect), c);
        case Type::Simple: return p.Quad(FittedRect(p.rect), UvOf(sprite.get()), c, TexOf(sprite.get()));
    }
}

void Image::PaintSliced(UIPainter& p, const Rect& r, Color c) const {
    const Sprite& s = *sprite;
    // A multiplier of 2 halves the drawn borders; the lower bound keeps zero or negative values
    // from breaking the division.
    float unit = std::max(pixelsPerUnitMultiplier, 1e-4f);
    // Border sizes in canvas units, shrunk together when the rect is smaller than both borders.
    float l = s.border.x / unit, b = s.border.y / unit, rr = s.border.z / unit, t = s.border.w / unit;
    // With borders of 30 and 30 in a width of 40, the factor is 40/60, so each becomes 20 and the
    // middle column vanishes.
    float sx = (l + rr) > std::abs(r.width) && l + rr > 0 ? std::abs(r.width) / (l + rr) : 1;
    float sy = (b + t) > std::abs(r.height) && b + t > 0 ? std::abs(r.height) / (b + t) : 1;
    l *= sx, rr *= sx, b *= sy, t *= sy;
    float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    float tw = std::max(1.0f, static_cast<float>(s.texture ? s.texture->width() : 1));
    float th = std::max(1.0f, static_cast<float>(s.texture ? s.texture->height() : 1));
    // Uses the unshrunk border in texture pixels, so borders reduced above are squeezed rather
    // than cropped.
    float us[4] = {s.uv.x, s.uv.x + s.border.x / tw, s.uv.xMax() - s.border.z / tw, s.uv.xMax()};
    float vs[4] = {s.uv.y, s.uv.y + s.border.y / th, s.uv.yMax() - s.border.w / th, s.uv.yMax()};
    auto tex = TexOf(&s);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.width <= 0 || cell.height <= 0) continue;
            p.Quad(cell, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, tex);
        }
}

void Image::PaintFilled(UIPainter& p, const Rect& r, Color c) const {
    if (fillAmount_ <= 0) return;
    Rect uv = UvOf(sprite.get());
    auto tex = TexOf(sprite.get());
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        bool horizontal = fillMethod == FillMethod::Horizontal;
        float& size = horizontal ? part.width : part.height;
        // The reference size writes straight into part, so the full length must be saved first. At
        // width 200 and fill 0.25 it becomes 50, and origin 1 then moves x by 150 to fill from the
        // far side.
        float full = size;
        size = full * fillAmount_;
        if (fillOrigin == 1) (horizontal ? part.x : part.y) += full - size;
        std::array<Vector2, 4> pts{Vector2(part.x, part.y), Vector2(part.xMax(), part.y),
                                   Vector2(part.xMax(), part.yMax()), Vector2(part.x, part.yMax())};
        std::array<Vector2, 4> uvs;
        for (std::size_t i = 0; i < 4; ++i) uvs[i] = UvAt(r, uv, pts[i]);
        return p.Quad(pts, uvs, c, tex);
    }
    if (fillAmount_ >= 1) return p.Quad(r, uv, c, tex);
    // Radial: a fan from the centre through the rectangle's edge, from the origin's direction.
    const float twoPi = 2 * math::kPi;
    Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    float hw = r.width / 2, hh = r.height / 2;
    // Angles for origins 0 to 3: bottom, right, top and left. They grow counter-clockwise with y
    // up, which is why a clockwise fill uses direction -1.
    static const float kStart[4] = {-math::kPi / 2, 0, math::kPi / 2, math::kPi};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = fillAmount_ * twoPi;
    // Finds where a ray from the centre leaves the rect: the nearer of its crossings with the
    // vertical and horizontal sides. A ray parallel to a side gets a huge distance there, so the
    // other one wins.
    auto edge = [&](float a) {
        float cx = std::cos(a), sy = std::sin(a);
        float tx = std::abs(cx) > 1e-6f ? hw / std::abs(cx) : 1e30f;
        float ty = std::abs(sy) > 1e-6f ? hh / std::abs(sy) : 1e30f;
        float t = std::min(tx, ty);
        return centre + Vector2(cx, sy) * t;
    };
    std::vector<std::pair<float, Vector2>> rim;  // (angle travelled, point)
    rim.push_back({0, edge(start)});
    Vector2 corners[4] = {{r.xMax(), r.yMax()}, {r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}};
    // Corners within the sweep must become rim points, or the fan would cut straight across them.
    // In a square filled clockwise from the bottom by 0.25, the sweep is pi/2; the bottom-left
    // corner lies at pi/4 and is kept, the others lie beyond, leaving three rim points and two
    // triangles.
    for (const Vector2& k : corners) {
        float a = std::atan2(k.y - centre.y, k.x - centre.x);
        float travelled = std::fmod((a - start) * dir, twoPi);
        if (travelled < 0) travelled += twoPi;
        // A corner right at the start would repeat the first rim point, hence the small lower
        // limit.
        if (travelled > 1e-5f && travelled < sweep) rim.push_back({travelled, k});
    }
    // The corners are listed in a fixed order, so they are sorted by angle travelled; the start
    // point stays first and the end point is added afterwards.
    std::sort(rim.begin() + 1, rim.end(), [](auto& a, auto& b) { return a.first < b.first; });
    rim.push_back({sweep, edge(start + dir * sweep)});
    Vector2 cuv = UvAt(r, uv, centre);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        Vector2 a = rim[i].second, b = rim[i + 1].second;
        // Counter-clockwise winding is not needed (2D quads are not culled); the triangle repeats b.
        p.Quad({centre, a, b, b}, {cuv, UvAt(r, uv, a), UvAt(r, uv, b), UvAt(r, uv, b)}, c, tex);
    }
}

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("type", type);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("fillAmount", fillAmount_);
    f("preserveAspect", preserveAspect);
    f("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

}  // namespace engine
