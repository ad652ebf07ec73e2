/*
 * Fills RGBA pixel buffers on the CPU from signed distance functions and wraps the results as
 * sprites. Paint asks a distance function for each pixel's alpha and a shade function for its grey
 * level. The public functions build a picture on the first request and keep it in a function-local
 * static, so later callers share the same sprite.
 */
#include "platform/ui/UISprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace engine {

namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel of smoothing.
std::uint8_t Coverage(float distance) {
    // The ramp is one pixel wide and centred on the edge: a distance of -0.5 or less gives 255, 0
    // gives 128, and 0.5 or more gives 0.
    float a = std::clamp(0.5f - distance, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(a * 255.0f));
}

// distance receives pixel coordinates, shade receives the height as a fraction growing from top to
// bottom. shade has to stay within 0..1, because its result is scaled to 255 and narrowed to a
// byte.
template <class Distance, class Shade>
std::shared_ptr<Texture> Paint(int w, int h, Distance distance, Shade shade) {
    auto t = Texture::SolidColor(w, h, 255, 255, 255, 0);
    auto& px = t->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres; rows top first, so y grows downwards here.
            float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            auto v = static_cast<std::uint8_t>(std::lround(255.0f * shade(cy / static_cast<float>(h))));
            px[at] = px[at + 1] = px[at + 2] = v;
            px[at + 3] = Coverage(distance(cx, cy));
        }
    return t;
}

// Folds the point into one quadrant around the centre and measures from the box shrunk by r. With
// w = h = 52 and r = 24, the point (52, 26) gives qx = 24 and qy = -2, so 24 + 0 - 24 = 0: exactly
// on the edge.
float RoundedBox(float x, float y, float w, float h, float r) {
    float qx = std::abs(x - w / 2) - (w / 2 - r), qy = std::abs(y - h / 2) - (h / 2 - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The min term only counts inside the shrunken box, where outside is 0; it keeps the distance
    // growing more negative towards the centre.
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

SpritePtr UISprites::Disc() {
    static SpritePtr s = [] {
        const int n = 128;
        auto flat = [](float) { return 1.0f; };
        // The radius is 63 in a 128 pixel picture, so the smoothed edge fades out before the
        // texture border cuts it.
        return Sprite::Create(Paint(n, n, [&](float x, float y) { return std::hypot(x - n / 2.0f, y - n / 2.0f) - (n / 2.0f - 1); }, flat));
    }();
    return s;
}

SpritePtr UISprites::Ring() {
    static SpritePtr s = [] {
        const int n = 256;
        const float outer = n / 2.0f - 1, width = 10;
        auto flat = [](float) { return 1.0f; };
        // A thin bright rim around a faint fill, so the stick's reach reads without hiding the course.
        auto tex = Paint(n, n, [&](float x, float y) { return std::hypot(x - n / 2.0f, y - n / 2.0f) - outer; }, flat);
        auto& px = tex->pixels();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
                std::size_t at = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4 + 3;
                // The rim starts at radius 127 - 10 = 117, again smoothed over one pixel: d =
                // 116.5 gives 0 and d = 117.5 gives 1.
                float rim = std::clamp(0.5f - (outer - width - d), 0.0f, 1.0f);  // 1 on the rim, 0 inside
                // Scaling the alpha already there keeps the smooth outer edge; a fully covered
                // pixel inside the rim drops from 255 to 71.
                px[at] = static_cast<std::uint8_t>(px[at] * (0.28f + 0.72f * rim));
            }
        tex->MarkChanged();
        return Sprite::Create(tex);
    }();
    return s;
}

SpritePtr UISprites::RoundedRect(int radius) { return RoundedRectShaded(radius, 1.0f); }

SpritePtr UISprites::RoundedRectShaded(int radius, float bottom) {
    static std::map<std::pair<int, int>, SpritePtr> cache;
    // Clamped before the key is made, so radius 0 and radius 1 share one entry.
    radius = std::clamp(radius, 1, 256);
    // The shade is keyed in thousandths, 0.82 as 820, which avoids comparing floats; shades that
    // round to the same thousandth share a sprite.
    auto key = std::make_pair(radius, static_cast<int>(std::lround(bottom * 1000)));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Radius 24 gives 52 pixels. The slice borders below take 25 on each side, one more than the
    // radius, which leaves 2 pixels in the middle to stretch.
    const int n = radius * 2 + 4;
    auto tex = Paint(n, n, [&](float x, float y) { return RoundedBox(x, y, static_cast<float>(n), static_cast<float>(n), static_cast<float>(radius)); },
                     [&](float v) { return 1.0f + (bottom - 1.0f) * v; });
    float b = static_cast<float>(radius + 1);
    SpritePtr s = Sprite::Create(tex, Vector4(b, b, b, b));
    cache[key] = s;
    return s;
}

}  // namespace engine
