#pragma once
// A picture the renderer can draw with: RGBA8 pixels held on the CPU and uploaded on first use
// (and again after MarkChanged). Rows are given top row first, as image files store them; texture
// coordinates have their origin at the bottom-left, like screen points.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// What a 2D draw can sample: a Texture or the colour of a RenderTexture.
class TextureBase {
public:
    TextureBase();
    virtual ~TextureBase() = default;
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }

protected:
    int width_ = 0, height_ = 0;

private:
    std::uint64_t id_;
};

class Texture : public TextureBase {
public:
    enum class Filter { Linear, Nearest };

    // `rgba` holds width * height * 4 bytes, top row first; shorter data is padded with transparent black.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, const std::uint8_t* rgba, std::size_t size);
    static std::shared_ptr<Texture> SolidColor(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                               std::uint8_t a = 255);

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    Filter filter = Filter::Linear;
    // After editing pixels(): the renderer uploads them again before the next draw.
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
