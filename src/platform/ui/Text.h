#pragma once
// A text label (DejaVu Sans unless another font is set): alignment in its rectangle, colour,
// wrapping, line spacing, optional best fit, outline and drop shadow, and rich-text colour and bold
// tags. Glyphs are rasterised at the pixel size the label is shown at, so it is crisp at every scale.
// Unlike images, labels do not stop presses by default (raycastTarget false).
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text : public Behaviour<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";

    enum class Anchor {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };
    enum class FontStyle { Normal, Bold };

    Text() { raycastTarget = false; }

    std::string text;
    FontPtr font;  // none: DejaVu Sans (bold: DejaVu Sans Bold)
    float fontSize = 40;  // em size in canvas units
    FontStyle fontStyle = FontStyle::Normal;
    Anchor alignment = Anchor::UpperLeft;
    bool wrap = true;       // wrap at the rect's width; false lets lines run out of it
    bool truncate = false;  // drop the lines that do not fit in the rect's height
    float lineSpacing = 1;
    bool richText = true;
    // Shrinks (never grows past fontSize) until the text fits the rect, down to minSize.
    bool bestFit = false;
    float minSize = 10;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // canvas units; 0 draws no outline
    // Outlines come baked into the glyphs (one quad per glyph); false draws the eight offset copies
    // under the text instead, the look the baked one reproduces (kept to compare the two).
    static inline bool bakedOutlines = true;
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{3, -3};

    void SetText(std::string s) { text = std::move(s); }

    // The size the whole text needs at fontSize, wrapped at the rect's width when wrapping.
    float preferredWidth() const;
    float preferredHeight() const;
    // The layout as it is drawn (after best fit), in canvas units from the block's top-left.
    TextLayout Layout() const;
    // The font size in use after best fit.
    float fontSizeUsed() const;

    void Paint(UIPainter& p) override;
    void Fields(FieldVisitor& f) override;

private:
    TextLayout::Settings SettingsFor(float size, float width) const;
    TextLayout LayoutIn(const Rect& r, float& size) const;
    // Lays out into `out` (`trial` holds best fit's tries), keeping both lists' storage.
    void LayoutInto(const Rect& r, float& size, TextLayout& out, TextLayout& trial) const;
    // The layout drawn in `r`, laid out again only when the text or what shapes it changed.
    const TextLayout& Laid(const Rect& r, float& size);

    // What the kept layout was made for.
    struct LaidFor {
        const Font* font = nullptr;
        FontStyle style = FontStyle::Normal;
        float width = -1, height = -1, fontSize = 0, lineSpacing = 0, minSize = 0;
        bool wrap = false, richText = false, bestFit = false;
        bool operator==(const LaidFor&) const = default;
    };
    LaidFor laidFor_;
    std::string laidText_;
    float laidSize_ = 0;
    bool laidValid_ = false;
    TextLayout laid_, trial_;
};

}  // namespace engine
