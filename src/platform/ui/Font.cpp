/*
 * Turns characters into textured glyph rectangles and scaled metrics. Load reads a font's bytes
 * once and shares the font while someone holds it; the metric functions cache raw font units by
 * glyph index and scale them on each call. A glyph request picks the atlas for its pixel size and
 * outline offsets, rasterises the character on first use, and from then on returns the stored
 * entry. Adding an atlas can drop the least recently used ones, which ends the Glyph references
 * taken from them; a copied Glyph keeps its page alive through its shared pointer.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/engine/Log.h"
#include "platform/storage/Paths.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
// Private copy of the rasteriser, so this file owns no symbols another part of the program might too.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// Keeps the stb type out of the header, so including Font.h does not pull in the rasteriser.
struct Font::Info {
    stbtt_fontinfo font;
};

// The glyphs of one pixel size, packed in rows ("shelves") on square pages.
struct Font::Atlas {
    int pixelSize = 0;
    int straight = -1, diagonal = -1;  // outline offsets of an outlined atlas; -1: plain glyphs
    int pageSize = 512;
    // Only the last page takes new glyphs; earlier ones are full but stay because their glyphs
    // still point at them.
    std::vector<std::shared_ptr<Texture>> pages;
    int x = 0, y = 0, rowHeight = 0;  // the free spot on the last page
    // References to elements of an unordered_map survive rehashing, so a returned Glyph stays
    // valid while its atlas lives, even as more glyphs are added.
    std::unordered_map<char32_t, Glyph> glyphs;
};

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never reads a neighbour
}

// Defined here because destroying the unique pointers needs the complete Info and Atlas types,
// which the header only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Weak pointers let a font go with its last user; an expired entry is simply loaded again and
    // overwritten.
    static std::map<std::string, std::weak_ptr<Font>> cache;
    static std::map<std::string, bool> failed;
    if (auto it = cache.find(path); it != cache.end())
        if (auto f = it->second.lock()) return f;
    // A path that failed once is not tried again while the program runs, so the warning is logged
    // once even if the file appears later.
    if (failed.count(path)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = std::shared_ptr<Font>(new Font());
    font->info_ = std::make_unique<Info>();
    // The bytes must be in their final place before stbtt_InitFont sees them, and data_ must not
    // change afterwards.
    font->data_ = std::move(data);  // stb keeps pointers into these bytes
    const unsigned char* bytes = font->data_.data();
    // A TrueType header takes 12 bytes, so shorter data, including the empty result of a file that
    // did not open, is refused before stb reads it.
    int offset = font->data_.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, bytes, offset)) {
        Log::Warn("Font ", path, ": ", font->data_.empty() ? "cannot be read" : "is not a TrueType font",
                  "; text using it is not drawn");
        failed[path] = true;
        return nullptr;
    }
    font->path_ = path;
    stbtt_GetFontVMetrics(&font->info_->font, &font->ascent_, &font->descent_, &font->lineGap_);
    cache[path] = font;
    return font;
}

namespace {

// The copy of a system font among the game's assets (an installed game carries its own), else the
// system's.
std::string Installed(const char* systemPath) {
    const std::string name = std::filesystem::path(systemPath).filename().string();
    const std::string own = engine::Paths::assetsPath() + "/fonts/" + name;
    // With an error code the check does not throw; a path that cannot be examined counts as absent
    // and the system path is used.
    std::error_code ec;
    return std::filesystem::is_regular_file(own, ec) ? own : systemPath;
}

}  // namespace

// The first call loads both faces, whichever is asked for. A missing bold face falls back to the
// regular one, so the result is null for bold only when neither loads.
std::shared_ptr<Font> Font::Default(bool bold) {
    // Held for the program's life: every text uses them.
    static std::shared_ptr<Font> regular = Load(Installed(kDefaultPath));
    static std::shared_ptr<Font> heavy = Load(Installed(kBoldPath));
    return bold ? (heavy ? heavy : regular) : regular;
}

// Converts font units to pixels for an em of the given size: with 2048 units per em, size 32 gives
// 1/64, so an advance of 1024 units becomes 16 pixels.
float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, size); }
float Font::Ascent(float size) const { return static_cast<float>(ascent_) * Scale(size); }
float Font::Descent(float size) const { return static_cast<float>(descent_) * Scale(size); }
float Font::LineHeight(float size) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(size); }

// Characters the font lacks are cached too, as index 0, which TrueType reserves for the missing
// glyph. HasGlyph relies on that value.
int Font::GlyphIndex(char32_t c) const {
    auto it = glyphIndex_.find(c);
    if (it != glyphIndex_.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c));
    glyphIndex_[c] = g;
    return g;
}

bool Font::HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }

// Cached in unscaled units by glyph index, so one entry serves every size and all characters that
// share the glyph.
float Font::Advance(char32_t c, float size) const {
    int g = GlyphIndex(c);
    auto it = advance_.find(g);
    if (it == advance_.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info_->font, g, &adv, &lsb);
        it = advance_.emplace(g, adv).first;
    }
    return static_cast<float>(it->second) * Scale(size);
}

float Font::Kerning(char32_t a, char32_t b, float size) const {
    int ga = GlyphIndex(a), gb = GlyphIndex(b);
    // The left glyph fills the high 32 bits and the right one the low 32, so the pairs (a, b) and
    // (b, a) keep separate entries.
    std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ga)) << 32) | static_cast<std::uint32_t>(gb);
    auto it = kerning_.find(key);
    if (it == kerning_.end()) it = kerning_.emplace(key, stbtt_GetGlyphKernAdvance(&info_->font, ga, gb)).first;
    return static_cast<float>(it->second) * Scale(size);
}

// Rounding to steps keeps a text that changes size smoothly from needing an atlas per pixel. For
// example 50 gives (50 + 2) / 4 * 4 = 52, and 100 gives (100 + 4) / 8 * 8 = 104. Results stay
// within 1 to 512, the range MakeGlyph clamps to.
int Font::RasterSize(float pixels) {
    int p = std::max(1, static_cast<int>(std::lround(pixels)));
    if (p <= 48) return p;
    int step = p <= 96 ? 4 : 8;
    return std::min(512, (p + step / 2) / step * step);
}

// Counts whole pages at four bytes a pixel, however full they are; a 1024 page is 4 MiB, so six of
// them just reach kMaxAtlasBytes.
std::size_t Font::atlasBytes() const {
    std::size_t n = 0;
    for (auto& a : atlases_) n += a->pages.size() * static_cast<std::size_t>(a->pageSize) * static_cast<std::size_t>(a->pageSize) * 4;
    return n;
}

Font::Atlas& Font::AtlasFor(int pixelSize, int straight, int diagonal) {
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
        if ((*it)->pixelSize == pixelSize && (*it)->straight == straight && (*it)->diagonal == diagonal) {
            // Splicing relinks the node without moving the atlas, and keeps the list in order of
            // use, which the dropping below depends on.
            if (it != atlases_.begin()) atlases_.splice(atlases_.begin(), atlases_, it);
            return *atlases_.front();
        }
    auto a = std::make_unique<Atlas>();
    a->pixelSize = pixelSize;
    a->straight = straight;
    a->diagonal = diagonal;
    // Pages fit about a hundred glyphs of their size.
    const int cell = pixelSize + 2 * std::max(straight, 0);
    // The cell counts the straight outline on both sides: size 48 with an offset of 3 makes 54,
    // which takes a 512 page.
    a->pageSize = cell <= 24 ? 256 : cell <= 56 ? 512 : 1024;
    // The new atlas goes in front and the trimming works from the back, stopping at one entry, so
    // the atlas returned here is never the one dropped. Limits are checked only when an atlas is
    // added, not when an existing one gains a page.
    atlases_.push_front(std::move(a));
    while (atlases_.size() > 1 && (atlases_.size() > kMaxSizes || atlasBytes() > kMaxAtlasBytes)) atlases_.pop_back();
    return *atlases_.front();
}

namespace {

// The eight offsets of an outline's copies, in bitmap pixels.
std::array<std::array<int, 2>, 8> OutlineOffsets(int straight, int diagonal) {
    const int s = straight, d = diagonal;
    return {{{s, 0}, {-s, 0}, {0, s}, {0, -s}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
}

}  // namespace

const Font::Glyph& Font::GetGlyph(char32_t c, int pixelSize) { return MakeGlyph(c, pixelSize, -1, -1); }

const Font::Glyph& Font::GetOutlinedGlyph(char32_t c, int pixelSize, int straight, int diagonal) {
    // Clamping at 0 keeps outlined requests apart from plain ones, which are marked by -1; an
    // outline of offset 0 still gets its own atlas and channel layout.
    return MakeGlyph(c, pixelSize, std::clamp(straight, 0, 64), std::clamp(diagonal, 0, 64));
}

const Font::Glyph& Font::MakeGlyph(char32_t c, int pixelSize, int straight, int diagonal) {
    // Clamped before the atlas lookup, so sizes out of range share the atlas of the nearest
    // allowed size.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const bool outlined = straight >= 0;
    Atlas& a = AtlasFor(pixelSize, straight, diagonal);
    if (auto it = a.glyphs.find(c); it != a.glyphs.end()) return it->second;
    // The entry is stored before anything is drawn, so the early returns below leave an empty
    // glyph with a null page, and later requests find it without measuring again.
    Glyph& out = a.glyphs[c];
    const float scale = Scale(static_cast<float>(pixelSize));
    const int g = GlyphIndex(c);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, g, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw <= 0 || gh <= 0) return out;  // nothing to draw
    const int grow = outlined ? std::max(straight, diagonal) : 0;
    const int w = gw + 2 * grow, h = gh + 2 * grow;
    if (w + 2 * kPadding > a.pageSize || h + 2 * kPadding > a.pageSize) return out;  // larger than a page
    // Starts a new shelf below the tallest glyph of the current one. On a 256 page with x at 240,
    // a glyph 20 wide needs 240 + 22 = 262 and so moves down. This must precede the height test,
    // which uses the new y.
    if (a.pages.empty() || a.x + w + 2 * kPadding > a.pageSize) {
        a.x = 0;
        a.y += a.rowHeight;
        a.rowHeight = 0;
    }
    if (a.pages.empty() || a.y + h + 2 * kPadding > a.pageSize) {
        // Plain pages are white and clear, so filtering at the glyphs' edges never darkens them;
        // outlined ones are read channel by channel and start at zero coverage.
        auto page = outlined ? Texture::SolidColor(a.pageSize, a.pageSize, 0, 0, 0, 0)
                             : Texture::SolidColor(a.pageSize, a.pageSize, 255, 255, 255, 0);
        a.pages.push_back(page);
        a.x = a.y = a.rowHeight = 0;
    }
    Texture& page = *a.pages.back();
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
    stbtt_MakeGlyphBitmap(&info_->font, bitmap.data(), gw, gh, gw, scale, scale, g);
    const int px0 = a.x + kPadding, py0 = a.y + kPadding;  // from the top-left of the page
    auto& pixels = page.pixels();
    // Reads outside the glyph's own bitmap count as zero, which lets the shifted copies below
    // sample past its edges without bounds checks.
    auto coverage = [&](int col, int row) -> float {  // of the glyph, in the grown bitmap's pixels
        col -= grow, row -= grow;
        if (col < 0 || row < 0 || col >= gw || row >= gh) return 0.0f;
        return static_cast<float>(bitmap[static_cast<std::size_t>(row) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(col)]) / 255.0f;
    };
    const auto offsets = OutlineOffsets(straight, diagonal);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            std::size_t at = (static_cast<std::size_t>(py0 + row) * static_cast<std::size_t>(a.pageSize) +
                              static_cast<std::size_t>(px0 + col)) * 4;
            // Only alpha is written; the colour stays the white the page was filled with.
            if (!outlined) {
                pixels[at + 3] = bitmap[static_cast<std::size_t>(row) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(col)];
                continue;
            }
            float sum = 0, soft = 0;
            for (const auto& o : offsets) {
                // A copy shifted by o covers this pixel where the unshifted glyph covers the pixel
                // minus o, hence the subtraction.
                float k = coverage(col - o[0], row - o[1]);
                sum += k;
                // The term is zero for empty or solid pixels and peaks at 0.25 when k is 0.5.
                // Eight copies add up to at most 2, so dividing by 2 below fits the sum into a
                // byte.
                soft += k * (1 - k);
            }
            const float fill = coverage(col, row);
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            pixels[at + 0] = byte(fill);
            pixels[at + 1] = byte(sum / 8);
            pixels[at + 2] = byte(soft / 2);
            pixels[at + 3] = fill > 0 || sum > 0 ? 255 : 0;
        }
    page.MarkChanged();
    a.x += w + 2 * kPadding;
    // The shelf is as tall as its tallest glyph, padding included, so the next shelf cannot
    // overlap it.
    a.rowHeight = std::max(a.rowHeight, h + 2 * kPadding);
    const float size = static_cast<float>(a.pageSize);
    out.page = a.pages.back();
    out.outlined = outlined;
    // Page rows run from the top while v runs from the bottom, so the rect starts at the glyph's
    // lower edge: on a 256 page with py0 = 1 and h = 20, v is 1 - 21/256, about 0.918.
    out.uv = {static_cast<float>(px0) / size, 1.0f - static_cast<float>(py0 + h) / size, static_cast<float>(w) / size,
              static_cast<float>(h) / size};
    // stb's box has y pointing down, so its bottom y1 is negated. A descender with y1 = 3 and an
    // outline growth of 2 starts 5 pixels below the baseline.
    out.offset = Vector2(static_cast<float>(x0 - grow), static_cast<float>(-y1 - grow));
    out.size = Vector2(static_cast<float>(w), static_cast<float>(h));
    return out;
}

}  // namespace engine
