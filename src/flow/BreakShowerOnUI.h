#pragma once
// The UI picture of the break close-up: a raw image that shows the break camera's render texture.
#include "platform/engine/Component.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"

namespace game {

class BreakShowerOnUI : public engine::Behaviour<BreakShowerOnUI> {
public:
    static constexpr const char* kTypeName = "BreakShowerOnUI";

    engine::RenderTexturePtr _renderTexture;  // filled by the break camera (shared with it)
    engine::Ref<engine::RawImage> _image;

    void UpdateTexture();
    // Shows or hides the picture for the close-up.
    void SetVisible(bool on);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_image", _image);
        f("_visible", _visible);
    }

private:
    bool _visible = false;
};

}  // namespace game
