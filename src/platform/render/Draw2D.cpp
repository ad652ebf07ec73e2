/*
 * Queues the frame's quads and works out their drawing order as indices, leaving the items where
 * they are. DrawRect and DrawOutlined both go through DrawQuad, which stamps each item with the
 * innermost clip, so PushClip and PopClip must surround the calls they are to cut.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>
#include <numeric>

namespace engine {

void Draw2D::DrawRect(const Rect& r, Color color, std::shared_ptr<TextureBase> texture, const Rect& uv, int order) {
    DrawQuad({Vector2(r.x, r.y), Vector2(r.xMax(), r.y), Vector2(r.xMax(), r.yMax()), Vector2(r.x, r.yMax())},
             {Vector2(uv.x, uv.y), Vector2(uv.xMax(), uv.y), Vector2(uv.xMax(), uv.yMax()), Vector2(uv.x, uv.yMax())},
             color, std::move(texture), order);
}

void Draw2D::DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color color,
                      std::shared_ptr<TextureBase> texture, int order) {
    // The clip is copied into the item, so a later PopClip does not change quads already queued.
    Item item{corners, uvs, color, std::move(texture), order, !clips_.empty(), clips_.empty() ? Rect{} : clips_.back()};
    items_.push_back(std::move(item));
}

void Draw2D::DrawOutlined(const std::array<Vector2, 4>& corners, const Rect& uv, Color fill, Color outline,
                          std::shared_ptr<TextureBase> texture, int order) {
    DrawQuad(corners, {Vector2(uv.x, uv.y), Vector2(uv.xMax(), uv.y), Vector2(uv.xMax(), uv.yMax()), Vector2(uv.x, uv.yMax())},
             fill, std::move(texture), order);
    // Relies on DrawQuad having just appended exactly one item.
    items_.back().outlined = true;
    items_.back().outline = outline;
}

void Draw2D::PushClip(const Rect& r) {
    if (clips_.empty()) {
        clips_.push_back(r);
        return;
    }
    const Rect& o = clips_.back();
    float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
    float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
    // Inside {0, 0, 100, 100}, a clip {80, 10, 50, 20} becomes {80, 10, 20, 20}. Rectangles that
    // don't meet get a zero size instead of a negative one, which still counts as a clip.
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void Draw2D::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

std::vector<std::size_t> Draw2D::DrawingOrder() const {
    std::vector<std::size_t> order;
    DrawingOrder(order);
    return order;
}

// Items queued with orders 5, 0, 5 give the indices 1, 0, 2.
void Draw2D::DrawingOrder(std::vector<std::size_t>& order) const {
    order.resize(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties broken by the index: stable, without the buffer std::stable_sort takes from the heap.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items_[a].order != items_[b].order ? items_[a].order < items_[b].order : a < b;
    });
}

void Draw2D::Clear() {
    items_.clear();
    // Dropped too, so a clip left pushed does not cut the next frame's quads.
    clips_.clear();
}

}  // namespace engine
