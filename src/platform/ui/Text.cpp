/*
 * Draws a label in its rectangle: the fields become layout settings, the layout is shrunk by best
 * fit when asked, and the glyphs go to the painter as quads. Painting uses a layout kept from one
 * call to the next together with the size best fit settled on, while the const queries lay the
 * text out afresh. Layout runs in canvas units; the screen's scale enters only in painting, where
 * it picks the size of the glyph bitmaps.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/ui/UIFields.h"

namespace engine {

// A font set on the label serves both weights, so bold tags then change nothing in the glyphs'
// shape; only the default font has a separate bold.
TextLayout::Settings Text::SettingsFor(float size, float width) const {
    TextLayout::Settings s;
    bool bold = fontStyle == FontStyle::Bold;
    s.font = font ? font : Font::Default(bold);
    s.bold = font ? font : Font::Default(true);
    s.size = std::max(size, 0.5f);
    s.color = Color{1, 1, 1, 1};  // rich colours replace white; the label's colour multiplies in when drawn
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    // With an infinite width only the line breaks in the text end a line. A negative rectangle
    // width counts as 0.
    s.maxWidth = wrap ? std::max(width, 0.0f) : std::numeric_limits<float>::infinity();
    return s;
}

TextLayout Text::LayoutIn(const Rect& r, float& size) const {
    TextLayout out, trial;
    LayoutInto(r, size, out, trial);
    return out;
}

void Text::LayoutInto(const Rect& r, float& size, TextLayout& out, TextLayout& trial) const {
    size = fontSize;
    out.Rebuild(text, SettingsFor(size, r.width));
    if (!bestFit) return;
    // Width matters only without wrapping, since wrapped lines are already broken to the
    // rectangle's width.
    auto fits = [&](const TextLayout& t) { return t.height <= r.height + 1e-3f && (wrap || t.width <= r.width + 1e-3f); };
    if (fits(out)) return;
    // The largest size that fits, to a tenth of a unit.
    float lo = std::min(minSize, fontSize), hi = fontSize;
    // The smallest size goes into `out` first, so there is a result even when nothing fits; the
    // text then overflows at that size.
    out.Rebuild(text, SettingsFor(lo, r.width));
    size = lo;
    // `lo` is the size of the layout in `out`, `hi` a size known to be too large. From 10 to 40
    // the gap of 30 halves to under 0.1 in nine rounds; the limit of 12 only matters for wider
    // ranges.
    for (int i = 0; i < 12 && hi - lo > 0.1f; ++i) {
        float mid = (lo + hi) / 2;
        trial.Rebuild(text, SettingsFor(mid, r.width));
        if (fits(trial)) {
            lo = mid;
            // Swapping keeps the best layout apart from the next try and reuses both lists'
            // storage without a copy.
            std::swap(out, trial);
            size = mid;
        } else {
            hi = mid;
        }
    }
}

const TextLayout& Text::Laid(const Rect& r, float& size) {
    // Everything that shapes the layout must be in this key, or a change to it would go on showing
    // the old layout. The rectangle's position is left out because pens are relative to the
    // block's corner, and the label's colour because it is applied in Paint.
    const LaidFor now{font.get(), fontStyle, r.width, r.height, fontSize, lineSpacing, minSize, wrap, richText, bestFit};
    if (!laidValid_ || !(now == laidFor_) || laidText_ != text) {
        LayoutInto(r, laidSize_, laid_, trial_);
        laidFor_ = now;
        laidText_ = text;
        laidValid_ = true;
    }
    size = laidSize_;
    return laid_;
}

TextLayout Text::Layout() const {
    float size = 0;
    return LayoutIn(rectTransform().rect(), size);
}

// Runs the whole best-fit search on each call, as the kept layout is not consulted.
float Text::fontSizeUsed() const {
    float size = 0;
    LayoutIn(rectTransform().rect(), size);
    return size;
}

// Measured without a width limit even when `wrap` is set, so this is the widest line between the
// text's own breaks.
float Text::preferredWidth() const {
    return TextLayout::Build(text, SettingsFor(fontSize, std::numeric_limits<float>::infinity())).width;
}

float Text::preferredHeight() const {
    return TextLayout::Build(text, SettingsFor(fontSize, rectTransform().rect().width)).height;
}

void Text::Paint(UIPainter& p) {
    if (text.empty()) return;
    const Rect& r = p.rect;
    float size = 0;
    const TextLayout& L = Laid(r, size);
    TextLayout::Settings s = SettingsFor(size, r.width);
    // The layout is empty without a font, and the code below dereferences it.
    if (!s.font) return;
    // Relies on Anchor listing three columns per row: MiddleRight is 5, so column 2 (right) and
    // row 1 (middle).
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // The y of the block's top edge, y up. In a rectangle from 0 to 100, a block 40 high centred
    // in it starts at 70 and ends at 30.
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + L.height) / 2 : r.y + L.height;

    // One glyph pixel per screen pixel: rasterise at the size on screen.
    const float screenScale = std::max(p.map.Scale(), 1e-4f);
    const int pixelSize = Font::RasterSize(size * screenScale);
    // Turns bitmap pixels back into canvas units, so a glyph keeps its laid-out size whatever
    // raster size was chosen.
    const float unitsPerPixel = size / static_cast<float>(pixelSize);
    const bool snap = !p.map.Rotated();
    const Affine2D inverse = snap ? p.map.Inverse() : Affine2D{};
    const Color base = drawColor();

    // Outline offsets in glyph bitmap pixels, for the baked outline.
    const bool outline = outlineColor.a > 0 && outlineWidth > 0;
    // With outlineWidth 2 and 0.5 units per pixel, this gives 4 pixels straight and 3 (2.83
    // rounded) diagonally.
    const int straight = static_cast<int>(std::lround(outlineWidth / unitsPerPixel));
    const int diagonal = static_cast<int>(std::lround(outlineWidth * 0.7071f / unitsPerPixel));
    // The outline fades with the label's alpha but does not take its colour.
    const Color outlineDrawn = UIPainter::Multiply(outlineColor, Color{1, 1, 1, base.a});

    // `baked`: glyphs with the outline in them, each drawn once in both colours.
    auto paint = [&](Vector2 offset, const Color* override, bool baked) {
        for (const auto& g : L.glyphs) {
            if (g.c == U' ' || g.c == U'\t') continue;
            // Drops a line as soon as its descent falls below the rectangle's bottom edge, so no
            // line is cut in half there.
            if (truncate && top + L.LineBottom(g.line) < r.y - 1e-3f) continue;
            Font& f = g.bold ? *s.bold : *s.font;
            const Font::Glyph& glyph = baked ? f.GetOutlinedGlyph(g.c, pixelSize, straight, diagonal) : f.GetGlyph(g.c, pixelSize);
            if (!glyph.page) continue;
            float lineWidth = L.lineWidths[static_cast<std::size_t>(g.line)];
            // Each line is aligned by its own width, which leaves out trailing spaces.
            float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - lineWidth) / 2 : r.xMax() - lineWidth;
            Vector2 pen = Vector2(x, top) + g.pen + offset;
            if (snap) pen = inverse * glm::round(p.map * pen);  // whole screen pixels: no blur
            Vector2 lo = pen + glyph.offset * unitsPerPixel;
            Vector2 sz = glyph.size * unitsPerPixel;
            // Shadow and outline copies pass an override, so rich-text colours do not show in
            // them.
            Color c = override ? *override : UIPainter::Multiply(base, g.color);
            if (baked)
                p.OutlinedQuad(Rect{lo.x, lo.y, sz.x, sz.y}, glyph.uv, c, outlineDrawn, glyph.page);
            else
                p.Quad(Rect{lo.x, lo.y, sz.x, sz.y}, glyph.uv, c, glyph.page);
        }
    };
    // Drawn first so that it lies beneath the outline and the text.
    if (shadowColor.a > 0) {
        Color c = UIPainter::Multiply(shadowColor, Color{1, 1, 1, base.a});
        paint(shadowOffset, &c, false);
    }
    // The baked pass draws fill and outline together, so nothing is left to paint after it.
    if (outline && bakedOutlines) return paint(Vector2(0), nullptr, true);
    if (outline) {
        // Diagonal steps are shortened by 0.7071 (1/√2) so that all eight copies lie the same
        // distance from the text.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        for (Vector2 o : {Vector2(w, 0), Vector2(-w, 0), Vector2(0, w), Vector2(0, -w), Vector2(d, d), Vector2(-d, d),
                          Vector2(d, -d), Vector2(-d, -d)})
            paint(o, &outlineDrawn, false);
    }
    paint(Vector2(0), nullptr, false);
}

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("fontStyle", fontStyle);
    f("alignment", alignment);
    f("wrap", wrap);
    f("truncate", truncate);
    f("lineSpacing", lineSpacing);
    f("richText", richText);
    f("bestFit", bestFit);
    f("minSize", minSize);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
    f("shadowColor", shadowColor);
    ui_fields::Visit(f, "shadowOffset", shadowOffset);
}

}  // namespace engine
