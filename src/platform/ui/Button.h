#pragma once
// A pressable element: a press that is released over it again clicks (onClick), unless it is not
// interactable. Its target graphic (by default the Graphic on the same object) shows the state:
// tinted (normal, pressed, disabled colours) or with other sprites (sprite swap), and the button
// shrinks a little while held.
#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class Image;

class Button : public Behaviour<Button>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Button";

    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    SpritePtr pressedSprite, disabledSprite;  // sprite swap, on an Image target
    float pressedScale = 0.95f;

    UIEvent onClick;

    // Interactable and not inside a canvas group that forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_ >= 0; }
    // A click as if pressed and released: what a keyboard shortcut or a test does.
    void Click();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    // Shows the current state on the target (the UI system calls it before drawing).
    void UpdateLook();

private:
    Graphic* target() const;
    void ClearLook();

    int pressed_ = -1;  // the pointer holding it
    SpritePtr normalSprite_;
    bool swapped_ = false;
};

}  // namespace engine
