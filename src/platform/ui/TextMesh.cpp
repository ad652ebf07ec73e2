#include "platform/ui/TextMesh.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Font.h"

namespace engine {

namespace {

// Glyph bitmaps are read at this size: enough for clean outlines at label sizes, few boxes.
constexpr int kRasterPixels = 40;
constexpr unsigned char kInside = 110;  // coverage from which a pixel belongs to the glyph

// One rectangle of glyph pixels, in pixels from the pen's baseline origin, y up.
struct Block {
    int x0, x1, y0, y1;
};

// Covers the glyph's pixels with few rectangles: runs along each row, merged with the identical run
// of the row above.
void GlyphBlocks(const Font::Glyph& g, float penX, std::vector<Block>& out) {
    const Texture* page = g.page.get();
    if (!page) return;
    const int w = static_cast<int>(g.size.x), h = static_cast<int>(g.size.y), size = page->width();
    const int px0 = static_cast<int>(g.uv.x * static_cast<float>(size) + 0.5f);
    const int pyTop = static_cast<int>((1.0f - g.uv.y) * static_cast<float>(size) + 0.5f) - h;
    const auto& pixels = page->pixels();
    const int left = static_cast<int>(penX + g.offset.x), bottom = static_cast<int>(g.offset.y);
    std::vector<Block> open, next;
    auto covered = [&](int row, int col) {
        std::size_t at = (static_cast<std::size_t>(pyTop + row) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px0 + col)) * 4 + 3;
        return at < pixels.size() && pixels[at] >= kInside;
    };
    for (int row = 0; row < h; ++row) {
        const int y = bottom + (h - 1 - row);
        next.clear();
        for (int col = 0; col < w;) {
            if (!covered(row, col)) {
                ++col;
                continue;
            }
            int end = col;
            while (end < w && covered(row, end)) ++end;
            Block run{left + col, left + end, y, y + 1};
            for (auto it = open.begin(); it != open.end(); ++it)
                if (it->x0 == run.x0 && it->x1 == run.x1) {
                    run.y1 = it->y1;
                    open.erase(it);
                    break;
                }
            next.push_back(run);
            col = end;
        }
        out.insert(out.end(), open.begin(), open.end());
        open.swap(next);
    }
    out.insert(out.end(), open.begin(), open.end());
}

}  // namespace

void TextMesh::SetText(const std::string& text) {
    if (text == text_ && mesh_) return;
    text_ = text;
    Refresh();
}

void TextMesh::Refresh() {
    FontPtr font = Font::Default(bold);
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
    if (!font) {
        mesh_ = nullptr;
        filter->mesh = nullptr;
        return;
    }
    // 1. Lay the glyphs out along a baseline, in raster pixels.
    std::vector<Block> blocks;
    float pen = 0;
    char32_t previous = 0;
    const float px = static_cast<float>(kRasterPixels);
    for (unsigned char c : text_) {
        const char32_t ch = c;  // labels are plain ASCII ("x2", "x3")
        if (previous) pen += font->Kerning(previous, ch, px);
        GlyphBlocks(font->GetGlyph(ch, kRasterPixels), pen, blocks);
        pen += font->Advance(ch, px);
        previous = ch;
    }
    // 2. Centre the ink on the origin and extrude each block.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        minX = i ? std::min(minX, b.x0) : b.x0;
        maxX = i ? std::max(maxX, b.x1) : b.x1;
        minY = i ? std::min(minY, b.y0) : b.y0;
        maxY = i ? std::max(maxY, b.y1) : b.y1;
    }
    const float unit = characterSize / px;
    const Vector2 centre(static_cast<float>(minX + maxX) * 0.5f, static_cast<float>(minY + maxY) * 0.5f);
    MeshBuilder builder("Text " + text_);
    for (const Block& b : blocks) {
        const Vector3 size(static_cast<float>(b.x1 - b.x0) * unit, static_cast<float>(b.y1 - b.y0) * unit, depth);
        const Vector3 at((static_cast<float>(b.x0 + b.x1) * 0.5f - centre.x) * unit,
                         (static_cast<float>(b.y0 + b.y1) * 0.5f - centre.y) * unit, 0);
        builder.Add(MeshBuilder::Box(size, color), at, math::Identity());
    }
    mesh_ = builder.BuildShared(true);
    filter->mesh = mesh_;
}

}  // namespace engine
