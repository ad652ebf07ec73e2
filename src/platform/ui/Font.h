#pragma once
// A TrueType font (DejaVu by default) read with stb_truetype. Metrics scale with any size; glyph
// bitmaps are rasterised at the pixel size a text is shown at (exact up to 48 px, then in steps of
// 4 and 8 px, drawn within a few percent of their size) and kept in atlas textures per size, so text
// stays crisp at every screen size. The least recently used sizes are dropped once more than
// kMaxSizes are in use or their pages pass kMaxAtlasBytes (a text scaled by a tween passes many).
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr std::size_t kMaxSizes = 24;
    static constexpr std::size_t kMaxAtlasBytes = 24u << 20;

    // The size glyphs are made at for text shown at `pixels` per em.
    static int RasterSize(float pixels);

    struct Glyph {
        std::shared_ptr<Texture> page;  // null for a glyph with no pixels (a space)
        bool outlined = false;          // from GetOutlinedGlyph: channels as it says
        Rect uv;
        Vector2 offset{0};  // bottom-left of the bitmap from the pen position, pixels, y up
        Vector2 size{0};    // pixels
    };

    // Loaded once per path; null (and one log line naming the file) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans (or its bold face); a built-in box font never exists, so these may be null only
    // when fonts-dejavu-core is missing.
    static std::shared_ptr<Font> Default(bool bold = false);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Metrics for an em size of `size` units; descent is negative.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;  // ascent - descent + line gap
    float Advance(char32_t c, float size) const;
    float Kerning(char32_t a, char32_t b, float size) const;
    bool HasGlyph(char32_t c) const;

    // The bitmap of `c` at an em size of `pixelSize` pixels (at least 1).
    const Glyph& GetGlyph(char32_t c, int pixelSize);
    // The glyph with its outline baked in, so outlined text is one quad per glyph: the outline is the
    // glyph copied to the eight offsets (+-straight, 0), (0, +-straight), (+-diagonal, +-diagonal)
    // pixels. Red holds the glyph's coverage a, green the sum of the eight copies' coverages / 8,
    // blue the sum of a * (1 - a) over the copies / 2: enough for a shader to rebuild the eight
    // copies blended over each other for any outline alpha (exact where copies are solid, within a
    // few levels along their soft edges). The bitmap grows by the larger offset on every side.
    const Glyph& GetOutlinedGlyph(char32_t c, int pixelSize, int straight, int diagonal);
    std::size_t cachedSizes() const { return atlases_.size(); }
    std::size_t atlasBytes() const;

private:
    struct Atlas;
    Font() = default;
    float Scale(float size) const;
    int GlyphIndex(char32_t c) const;
    Atlas& AtlasFor(int pixelSize, int straight = -1, int diagonal = -1);
    const Glyph& MakeGlyph(char32_t c, int pixelSize, int straight, int diagonal);

    std::string path_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<char32_t, int> glyphIndex_;
    mutable std::unordered_map<int, int> advance_;
    mutable std::unordered_map<std::uint64_t, int> kerning_;
    std::list<std::unique_ptr<Atlas>> atlases_;  // most recently used first
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
