#pragma once
// Null-safe access to the UI widgets the reward panels drive through their objects: a missing object
// or widget leaves things as they are.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace game::widgets {

void SetActive(engine::GameObject* object, bool on);
// The text of the first label on `label` or below it.
void SetText(engine::GameObject* label, const std::string& text);
void SetSprite(engine::GameObject* image, const std::string& sprite);
// Anchored x of the UI rectangle on `rect`; y is unchanged.
void SetAnchoredX(engine::GameObject* rect, float x);
// Adds `call` to the click listeners of the button on `button`; false when there is none.
bool AddClick(engine::GameObject* button, std::function<void()> call);

}  // namespace game::widgets
