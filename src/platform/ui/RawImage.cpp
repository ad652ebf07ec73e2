/*
 * Matches a shown render texture's size to the screen pixels it covers, and lists the image's
 * fields.
 */
#include "platform/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderTexture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFields.h"

namespace engine {

void RawImage::FitRenderTexture() {
    auto target = std::dynamic_pointer_cast<RenderTexture>(texture);
    if (!target) return;
    const Rect shown = RectTransform::Of(gameObject()).screenRect();
    auto pixels = [](float size, float uv) {
        // Showing half the texture's width over 400 pixels needs 400 / 0.5 = 800 texels. A flipped
        // uv counts by its size, and the lower bound avoids a division by zero.
        return std::clamp(static_cast<int>(std::ceil(size / std::max(std::fabs(uv), 1e-3f))), 16, 2048);
    };
    const int w = pixels(shown.width, uvRect.width), h = pixels(shown.height, uvRect.height);
    if (w != target->width() || h != target->height()) target->Resize(w, h);
}

void RawImage::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    ui_fields::Visit(f, "uvRect", uvRect);
}

}  // namespace engine
