#pragma once
// Lays a string out in lines: UTF-8, line breaks, word wrapping at a width (a word longer than the
// width breaks between letters), kerning, and, with rich text, the tags <color=#RRGGBB[AA]> or
// <color=name> ... </color> and <b> ... </b>; <i> and <size=..> are accepted and ignored. A tag it
// does not know is shown as text. Positions are in the units of the font size; no pixels involved.
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Font.h"

namespace engine {

class TextLayout {
public:
    struct Settings {
        FontPtr font;  // required; bold falls back to it
        FontPtr bold;
        float size = 32;
        Color color{1, 1, 1, 1};
        bool richText = true;
        float lineSpacing = 1;
        float maxWidth = std::numeric_limits<float>::infinity();  // no wrapping when infinite
    };
    struct Placed {
        char32_t c;
        Vector2 pen;  // baseline origin, from the block's top-left corner, y up (so negative)
        Color color;
        bool bold;
        int line;
    };

    std::vector<Placed> glyphs;
    std::vector<float> lineWidths;  // without trailing spaces
    float width = 0;   // the widest line
    float height = 0;  // first ascent to last descent
    float lineHeight = 0;
    float ascent = 0, descent = 0;

    int lineCount() const { return static_cast<int>(lineWidths.size()); }
    // The bottom of line `i` (its descent) from the block's top.
    float LineBottom(int i) const { return -(ascent + static_cast<float>(i) * lineHeight - descent); }

    static TextLayout Build(const std::string& text, const Settings& settings);
    // Lays `text` out into this layout, keeping its storage (and the working lists' of the calling
    // thread): laying out again allocates nothing once the lists are as long as the text needs.
    void Rebuild(const std::string& text, const Settings& settings);
    static std::u32string DecodeUtf8(const std::string& text);
    static void DecodeUtf8(const std::string& text, std::u32string& out);
};

}  // namespace engine
