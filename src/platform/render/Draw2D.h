#pragma once
// The 2D drawing entry point for the UI: textured or coloured quads in screen pixels (origin
// bottom-left), drawn over every camera in rising `order`, ties in submission order. Queue quads
// any time before the renderer runs (or from an overlay callback, see RenderSystem::AddOverlay);
// the queue is emptied after each frame is drawn.
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

class Draw2D {
public:
    struct Item {
        std::array<Vector2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
        std::array<Vector2, 4> uvs;
        Color color;
        std::shared_ptr<TextureBase> texture;  // null: plain colour
        int order = 0;
        bool clipped = false;
        Rect clip;  // pixels; only inside it is drawn when `clipped`
        bool outlined = false;  // a glyph with its outline baked in, see DrawOutlined
        Color outline{0, 0, 0, 0};
    };

    // A rectangle; `uv` picks the part of the texture (0..1, origin bottom-left).
    void DrawRect(const Rect& pixels, Color color, std::shared_ptr<TextureBase> texture = nullptr,
                  const Rect& uv = {0, 0, 1, 1}, int order = 0);
    // Any four corners (rotated images, the joystick): bottom-left, bottom-right, top-right, top-left.
    void DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color color,
                  std::shared_ptr<TextureBase> texture = nullptr, int order = 0);
    // A glyph of Font::GetOutlinedGlyph: its coverage filled with `fill` over its outline in `outline`
    // (whose alpha is that of each of the outline's eight copies).
    void DrawOutlined(const std::array<Vector2, 4>& corners, const Rect& uv, Color fill, Color outline,
                      std::shared_ptr<TextureBase> texture, int order = 0);
    // Later quads are cut to `pixels` (intersected with an enclosing clip) until PopClip.
    void PushClip(const Rect& pixels);
    void PopClip();

    const std::vector<Item>& items() const { return items_; }
    // Indices into items() in drawing order: by order, then as queued.
    std::vector<std::size_t> DrawingOrder() const;
    // The same into `order`, whose storage is kept (the renderer's, every frame).
    void DrawingOrder(std::vector<std::size_t>& order) const;
    void Clear();

private:
    std::vector<Item> items_;
    std::vector<Rect> clips_;
};

}  // namespace engine
