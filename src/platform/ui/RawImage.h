#pragma once
// Shows a texture as it is: a picture, or the colour of a RenderTexture (the break close-up).
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RawImage : public Behaviour<RawImage, Graphic> {
public:
    static constexpr const char* kTypeName = "RawImage";

    std::shared_ptr<TextureBase> texture;  // none: a plain colour
    Rect uvRect{0, 0, 1, 1};

    void Paint(UIPainter& p) override { p.Quad(p.rect, uvRect, drawColor(), texture); }
    // A render texture shown here takes the size in pixels it covers on screen (at least 16), so its
    // camera draws no pixel that the screen would only squeeze away. Call it before the frame is drawn
    // (a resize remakes the target, which its camera fills again in that frame).
    void FitRenderTexture();
    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
