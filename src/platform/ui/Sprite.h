#pragma once
// A picture for UI images: part of a texture, with the pixel border a sliced image keeps unstretched.
#include <memory>

#include "platform/engine/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};  // the part of the texture, 0..1, origin bottom-left
    Vector4 border{0};    // pixels kept unstretched by sliced images: left, bottom, right, top

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Vector4& border = Vector4(0)) {
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(texture);
        s->border = border;
        return s;
    }
    // Size in pixels of the part of the texture.
    float pixelWidth() const { return texture ? uv.width * static_cast<float>(texture->width()) : 0; }
    float pixelHeight() const { return texture ? uv.height * static_cast<float>(texture->height()) : 0; }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
