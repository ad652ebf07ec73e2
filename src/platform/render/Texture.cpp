/*
 * Builds textures in CPU memory, giving each a process-wide id and a pixel buffer sized to its
 * dimensions. Both factories share one path, so undersized dimensions are handled alike.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"

namespace engine {

// Ids start at 1 and are not reused when a texture dies, so UIBatch can key its region cache on id
// and version.
static std::uint64_t NextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}

TextureBase::TextureBase() : id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const std::uint8_t* rgba, std::size_t size) {
    auto t = std::make_shared<Texture>();
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    std::size_t need = static_cast<std::size_t>(t->width_) * static_cast<std::size_t>(t->height_) * 4;
    // Zero filling first supplies the padding: a 2x2 texture needs 16 bytes, so with 10 given the
    // last 6 stay zero.
    t->pixels_.assign(need, 0);
    if (width < 1 || height < 1) Log::Warn("Texture of ", width, "x", height, " pixels: made 1x1 transparent");
    else if (rgba) {
        if (size < need)
            Log::Warn("Texture of ", width, "x", height, " expects ", need, " bytes of RGBA, got ", size,
                      ": the rest is transparent");
        std::memcpy(t->pixels_.data(), rgba, std::min(size, need));
    }
    return t;
}

std::shared_ptr<Texture> Texture::SolidColor(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                             std::uint8_t a) {
    // Null pixels skip the short-data warning, and the loop follows the buffer's real size.
    auto t = FromRGBA(width, height, nullptr, 0);
    for (std::size_t i = 0; i < t->pixels_.size(); i += 4) {
        t->pixels_[i] = r;
        t->pixels_[i + 1] = g;
        t->pixels_[i + 2] = b;
        t->pixels_[i + 3] = a;
    }
    return t;
}

}  // namespace engine
