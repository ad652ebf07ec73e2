#pragma once
// Null-safe access to the UI widgets the reward panels drive through their objects: a missing object
// or widget leaves things as they are. Sprites are named (as the catalogue names its icons) and
// looked up among those registered by the content that draws them.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Sprite.h"

namespace game::widgets {

void SetActive(engine::GameObject* object, bool on);
// The text of the first label on `label` or below it.
void SetText(engine::GameObject* label, const std::string& text);
// The text shown by the first label on `label` or below it ("" without one).
std::string GetText(const engine::GameObject* label);
// The sprite named `sprite` on the image of `image`; an unknown name leaves the image as it is.
void SetSprite(engine::GameObject* image, const std::string& sprite);
// Anchored x of the UI rectangle on `rect`; y is unchanged.
void SetAnchoredX(engine::GameObject* rect, float x);
// Adds `call` to the click listeners of the button on `button`; false when there is none.
bool AddClick(engine::GameObject* button, std::function<void()> call);

void RegisterSprite(const std::string& name, engine::SpritePtr sprite);
engine::SpritePtr FindSprite(const std::string& name);

}  // namespace game::widgets
