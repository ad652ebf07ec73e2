/*
 * Small helpers that find one widget component on a game object and touch it only when both the
 * object and the component are there, so callers can pass unset references. Sprites go through one
 * map from name to sprite, shared by the whole process: RegisterSprite fills it and SetSprite
 * reads it through FindSprite, so a sprite has to be registered before it is set by name.
 */
#include "rewards/Widgets.h"

#include <map>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::widgets {

namespace {
// Held as a function-local static, which is built on first use, so a sprite can be registered even
// during static initialisation.
std::map<std::string, engine::SpritePtr>& Sprites() {
    static std::map<std::string, engine::SpritePtr> sprites;
    return sprites;
}
}  // namespace

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SetText(engine::GameObject* label, const std::string& text) {
    if (!label) return;
    if (auto* t = label->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
}

std::string GetText(const engine::GameObject* label) {
    if (!label) return "";
    const auto* t = label->GetComponentInChildren<engine::Text>(true);
    return t ? t->text : "";
}

void SetSprite(engine::GameObject* image, const std::string& sprite) {
    if (!image) return;
    auto* i = image->GetComponent<engine::Image>();
    engine::SpritePtr found = FindSprite(sprite);
    if (i && found) i->sprite = found;
}

void SetAnchoredX(engine::GameObject* rect, float x) {
    if (!rect) return;
    if (auto* r = rect->GetComponent<engine::RectTransform>()) r->anchoredPosition.x = x;
}

bool AddClick(engine::GameObject* button, std::function<void()> call) {
    if (!button) return false;
    auto* b = button->GetComponent<engine::Button>();
    if (!b) return false;
    b->onClick.AddListener(std::move(call));
    return true;
}

// Registering a name again replaces its sprite for later lookups.
void RegisterSprite(const std::string& name, engine::SpritePtr sprite) { Sprites()[name] = std::move(sprite); }

engine::SpritePtr FindSprite(const std::string& name) {
    auto it = Sprites().find(name);
    return it == Sprites().end() ? nullptr : it->second;
}

}  // namespace game::widgets
