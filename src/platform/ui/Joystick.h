#pragma once
// The floating on-screen stick: its object is the touch area; where a finger goes down inside it the
// stick appears (background ring and handle disc, two circles) and follows the finger within its
// radius. Horizontal, Vertical and Direction are -1..1, zero inside the dead zone. On desktop it also
// answers WASD, the arrow keys and a gamepad's left stick while no finger holds it.
#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Joystick : public Behaviour<Joystick>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Joystick";

    enum class Axis { Both, Horizontal, Vertical };

    Ref<RectTransform> background;  // the ring, a child of the area; hidden while not held
    Ref<RectTransform> handle;      // the disc, a child of the background
    float handleRange = 1;          // how far the handle travels, in background radii
    float deadZone = 0.1f;
    Axis axis = Axis::Both;
    bool keyboard = true;  // WASD and arrow keys
    bool gamepad = true;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vector2 Direction() const;
    bool isHeld() const { return pointer_ >= 0; }

    // An area filling `parent` with a ring and a handle of `diameter` canvas units.
    static Joystick& Create(Transform& parent, float diameter = 300);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Release();
    void Show(bool on);

    int pointer_ = -1;
    Vector2 input_{0};
};

}  // namespace engine
