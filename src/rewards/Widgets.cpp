#include "rewards/Widgets.h"

namespace game::widgets {

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SetText(engine::GameObject* label, const std::string& text) { (void)label, (void)text; }

void SetSprite(engine::GameObject* image, const std::string& sprite) { (void)image, (void)sprite; }

void SetAnchoredX(engine::GameObject* rect, float x) { (void)rect, (void)x; }

bool AddClick(engine::GameObject* button, std::function<void()> call) {
    (void)button, (void)call;
    return false;
}

}  // namespace game::widgets
