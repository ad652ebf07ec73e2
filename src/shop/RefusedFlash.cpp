/*
 * Tints a money label and shakes it when a purchase is refused, then puts the colour back after
 * _seconds or when the component is disabled, whichever comes first.
 */
#include "shop/RefusedFlash.h"

#include "platform/tween/Tweens.h"

namespace game {

void RefusedFlash::Play() {
    ++_plays;
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    // A second refusal during a flash must not take the flash colour for the normal one.
    if (!_flashing) _normal = text->color;
    _flashing = true;
    text->color = _flashColor;
    engine::Ref<RefusedFlash> self(this);
    // Dropping the pending call gives a repeated flash its full time.
    CancelInvoke("Restore");
    Invoke("Restore", _seconds, [self] {
        if (self) self->Restore();
    });
    // At the default 0.6 s the shake lasts 0.42 s and ends before the colour returns.
    engine::Tweens::ShakePosition(transform(), _seconds * 0.7f, engine::Vector3(18, 0, 0));
}

void RefusedFlash::Restore() {
    if (!_flashing) return;
    _flashing = false;
    if (auto* text = GetComponent<engine::Text>()) text->color = _normal;
}

void RefusedFlash::OnDisable() { Restore(); }

void RefusedFlash::Fields(engine::FieldVisitor& f) {
    f("_flashColor", _flashColor);
    f("_seconds", _seconds);
}

void FlashRefused(engine::Text* moneyLabel) {
    if (!moneyLabel) return;
    if (auto* flash = moneyLabel->GetComponent<RefusedFlash>()) flash->Play();
}

}  // namespace game
