#pragma once
// An off-screen colour + depth target a camera renders into (the break close-up); the UI draws it
// like any texture. GL objects are made by the renderer on first use, at the current size.
#include <memory>

#include "platform/render/Texture.h"

namespace engine {

class RenderTexture : public TextureBase {
public:
    RenderTexture(int width, int height) { Resize(width, height); }
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }
    // Sizes are at least 1 pixel; the renderer remakes its buffers after a resize.
    void Resize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
        ++version_;
    }
    std::uint64_t version() const { return version_; }

private:
    std::uint64_t version_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
