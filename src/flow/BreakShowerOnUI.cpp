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
}

void BreakShowerOnUI::UpdateTexture() {
    if (engine::RawImage* image = _image.get()) image->texture = _renderTexture;
}

}  // namespace game
