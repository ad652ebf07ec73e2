#pragma once
// What a UI element paints with: the element's rectangle and its map to the screen, the queue,
// the inherited alpha and the draw order. Shapes are given in the element's own space.
#include <array>
#include <memory>

#include "platform/render/Draw2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {

struct UIPainter {
    Draw2D& out;
    Rect rect;      // the element's rect, own space
    Affine2D map;   // own space to screen pixels
    float alpha = 1;  // canvas groups above multiply in
    int order = 0;

    static Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

    // A rectangle of own space with a part of a texture.
    void Quad(const Rect& local, const Rect& uv, Color color, const std::shared_ptr<TextureBase>& texture) const {
        Quad({Vector2(local.x, local.y), Vector2(local.xMax(), local.y), Vector2(local.xMax(), local.yMax()),
              Vector2(local.x, local.yMax())},
             {Vector2(uv.x, uv.y), Vector2(uv.xMax(), uv.y), Vector2(uv.xMax(), uv.yMax()), Vector2(uv.x, uv.yMax())},
             color, texture);
    }
    // Any four points of own space (a triangle repeats its last point).
    void Quad(const std::array<Vector2, 4>& local, const std::array<Vector2, 4>& uv, Color color,
              const std::shared_ptr<TextureBase>& texture) const {
        color.a *= alpha;
        if (color.a <= 0.001f) return;
        out.DrawQuad(Screen(local), uv, color, texture, order);
    }
    // A glyph with its outline baked in (Font::GetOutlinedGlyph), filled with `fill` over `outline`.
    void OutlinedQuad(const Rect& local, const Rect& uv, Color fill, Color outline, const std::shared_ptr<TextureBase>& texture) const {
        fill.a *= alpha;
        outline.a *= alpha;
        if (fill.a <= 0.001f && outline.a <= 0.001f) return;
        out.DrawOutlined(Screen({Vector2(local.x, local.y), Vector2(local.xMax(), local.y), Vector2(local.xMax(), local.yMax()),
                                 Vector2(local.x, local.yMax())}),
                         uv, fill, outline, texture, order);
    }

private:
    std::array<Vector2, 4> Screen(const std::array<Vector2, 4>& local) const {
        std::array<Vector2, 4> screen;
        for (std::size_t i = 0; i < 4; ++i) screen[i] = map * local[i];
        return screen;
    }
};

}  // namespace engine
