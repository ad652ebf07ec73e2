/*
 * Keeps the count of intact parts in step with its text. Start and ResetParts refill the count
 * from MaxCount, BreakPart lowers it, and all three finish in ShowCount, which does nothing
 * without a text.
 */
#include "flow/UIBody.h"

#include <string>

#include "platform/engine/Log.h"

namespace game {

void UIBody::Start() {
    _count = MaxCount();
    ShowCount();
}

void UIBody::BreakPart(int index) {
    if (index >= 0 && index < static_cast<int>(_parts.size())) {
        if (engine::GameObject* overlay = _parts[static_cast<std::size_t>(index)].get()) overlay->SetActive(true);
    } else if (!_parts.empty()) {
        engine::Log::Warn("UIBody: no overlay for body part ", index);
    }
    // The count drops even when the index has no overlay, and stops at 0.
    if (_count > 0) --_count;
    ShowCount();
}

void UIBody::ResetParts() {
    _count = MaxCount();
    for (auto& overlay : _parts)
        if (engine::GameObject* o = overlay.get()) o->SetActive(false);
    ShowCount();
}

void UIBody::ShowCount() {
    if (engine::Text* text = _countText.get()) text->SetText(std::to_string(_count));
}

void UIBody::Fields(engine::FieldVisitor& f) {
    f("_parts", _parts);
    f("_countText", _countText);
    f("_count", _count);
}

}  // namespace game
