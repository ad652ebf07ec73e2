/*
 * Turns pointer events into clicks and shows the button's state on its target graphic. Pointer
 * down records which pointer holds the button, pointer up releases it, and the click event invokes
 * onClick. UpdateLook derives tint, sprite and scale afresh from the current state, so it can run
 * at any time and as often as wanted. ClearLook undoes all three when the button is disabled.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace engine {

void Button::Awake() { RectTransform::Of(gameObject()); }

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the button's own object and climbs to the root. One enabled group that forbids
    // interaction is enough to block it; disabled groups are ignored.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

void Button::Click() {
    // Direct calls do not come through the pointer events, so the enabled state is checked here
    // too.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // The latest pointer takes over: if pointer 1 presses while 0 holds, the release of 0 is
    // ignored and that of 1 ends the press.
    pressed_ = e.pointerId;
    UpdateLook();
}

void Button::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pressed_) return;
    pressed_ = -1;
    UpdateLook();
}

void Button::OnPointerClick(const PointerEventData&) {
    // The press may have been made before the button became interactable: only a press it took counts.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::LateUpdate() { UpdateLook(); }

void Button::UpdateLook() {
    Graphic* g = target();
    bool disabled = !IsInteractable();
    // Forgets the press, so a button that becomes interactable again does not come back looking
    // held.
    if (disabled) pressed_ = -1;
    bool pressed = isPressed();
    if (g) {
        g->tint = transition != Transition::ColorTint ? Color{1, 1, 1, 1}
                  : disabled                          ? disabledColor
                  : pressed                           ? pressedColor
                                                      : normalColor;
        if (auto* image = dynamic_cast<Image*>(g)) {
            SpritePtr wanted = transition != Transition::SpriteSwap ? nullptr
                               : disabled                           ? disabledSprite
                               : pressed                            ? pressedSprite
                                                                    : nullptr;
            if (wanted) {
                // Saved on the first swap only. Going straight from pressed to disabled would
                // otherwise store the pressed sprite as the normal one.
                if (!swapped_) normalSprite_ = image->sprite;
                swapped_ = true;
                image->sprite = wanted;
            } else if (swapped_) {
                image->sprite = normalSprite_;
                swapped_ = false;
            }
        }
    }
    if (auto* rt = GetComponent<RectTransform>()) rt->transientScale = pressed ? pressedScale : 1;
}

void Button::ClearLook() {
    pressed_ = -1;
    if (Graphic* g = target()) {
        g->tint = Color{1, 1, 1, 1};
        if (auto* image = dynamic_cast<Image*>(g); image && swapped_) image->sprite = normalSprite_;
    }
    swapped_ = false;
    if (auto* rt = GetComponent<RectTransform>()) rt->transientScale = 1;
}

void Button::OnDisable() { ClearLook(); }

void Button::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("transition", transition);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
}

}  // namespace engine
