#include "flow/BreakShowerOnUI.h"

namespace game {

// Hidden until the first break shows it. A picture whose first frame comes only when a close-up
// shows it (it sat in a hidden panel until then) stays shown.
void BreakShowerOnUI::Start() {
    if (!_visible) gameObject().SetActive(false);
}

void BreakShowerOnUI::SetVisible(bool on) {
    _visible = on;
    gameObject().SetActive(on);
    if (on) UpdateTexture();  // sized before the break camera's first picture
}

// The close-up is drawn at the size it shows at on this screen, not at a fixed larger one.
void BreakShowerOnUI::UpdateTexture() {
    if (engine::RawImage* image = _image.get()) {
        image->texture = _renderTexture;
        image->FitRenderTexture();
    }
}

}  // namespace game
