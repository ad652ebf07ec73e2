/*
 * Turns one pointer's press and drags into a stick vector and moves the ring and handle to match.
 * OnPointerDown claims the pointer and passes the press on to OnDrag, which measures the offset
 * from the ring's centre on the screen. Release, reached when that pointer lifts or the component
 * is disabled, clears the hold. Direction reads the stored vector while the stick is held and
 * polls the keys and gamepad otherwise, so the two sources never mix.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISprites.h"

namespace engine {

Joystick& Joystick::Create(Transform& parent, float diameter) {
    GameObject& area = GameObject::Create("Joystick", &parent);
    RectTransform::Of(area).Stretch();
    auto& catcher = area.AddComponent<Image>();
    catcher.color = Color{1, 1, 1, 0};  // invisible, but takes the presses
    GameObject& bg = GameObject::Create("Background", &area.transform());
    auto& bgRect = RectTransform::Of(bg);
    bgRect.Place(Vector2(0.5f), Vector2(0), Vector2(diameter));
    auto& ring = bg.AddComponent<Image>();
    ring.sprite = UISprites::Ring();
    ring.color = Color{1, 1, 1, 0.55f};
    ring.raycastTarget = false;
    GameObject& knob = GameObject::Create("Handle", &bg.transform());
    auto& knobRect = RectTransform::Of(knob);
    // With the default diameter of 300 the disc is 135 units wide.
    knobRect.Place(Vector2(0.5f), Vector2(0), Vector2(diameter * 0.45f));
    auto& disc = knob.AddComponent<Image>();
    disc.sprite = UISprites::Disc();
    disc.color = Color{1, 1, 1, 0.85f};
    disc.raycastTarget = false;
    auto& j = area.AddComponent<Joystick>();
    j.background = &bgRect;
    j.handle = &knobRect;
    bg.SetActive(false);
    return j;
}

void Joystick::Start() {
    // Called for its side effect: Of adds a RectTransform when the object has none.
    RectTransform::Of(gameObject());
    if (!isHeld()) Show(false);
}

void Joystick::Show(bool on) {
    if (RectTransform* bg = background.get()) bg->gameObject().SetActive(on);
}

Vector2 Joystick::Direction() const {
    if (!isActiveAndEnabled()) return Vector2(0);
    Vector2 v = input_;
    if (!isHeld()) {
        if (keyboard) {
            auto key = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
            v = Vector2((key(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (key(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f),
                        (key(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (key(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f));
            float len = glm::length(v);
            // W and D together give (1, 1), of length 1.41, so the vector is scaled back to length
            // 1.
            if (len > 1) v /= len;
        }
        // The gamepad is read when the keys add up to nothing, which includes opposite keys that
        // cancel out.
        if (gamepad && v == Vector2(0)) v = Input::gamepadStick();
        if (glm::length(v) <= deadZone) v = Vector2(0);
    }
    // Masking comes after the scaling, so W and D on a Horizontal stick give 0.71, not 1.
    if (axis == Axis::Horizontal) v.y = 0;
    if (axis == Axis::Vertical) v.x = 0;
    return v;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    // A later press takes the stick over: drags and the release of the earlier pointer no longer
    // match and are ignored.
    pointer_ = e.pointerId;
    input_ = Vector2(0);
    RectTransform* bg = background.get();
    if (bg) {
        // The ring's centre goes under the finger (its anchors stay, its position moves).
        Show(true);
        RectTransform* area = bg->parentRect();
        if (area) {
            Vector2 local = area->ScreenToLocal(e.position);
            Rect ar = area->rect();
            // The point of the area that anchoredPosition is measured from. Compute adds the
            // anchored and local positions to it, so the assignment below solves that sum for the
            // position that puts the ring's centre at the press.
            Vector2 anchorAt = Vector2(ar.x, ar.y) + (bg->anchorMin + (bg->anchorMax - bg->anchorMin) * bg->pivot) *
                                                         Vector2(ar.width, ar.height);
            Rect br = bg->rect();
            Vector2 centreFromPivot = Vector2(br.x + br.width / 2, br.y + br.height / 2);
            bg->anchoredPosition = local - anchorAt - centreFromPivot - Vector2(bg->transform().localPosition());
        }
    }
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    RectTransform* bg = background.get();
    if (!bg) return;
    Rect br = bg->rect();
    Vector2 centre = bg->localToScreen() * Vector2(br.x + br.width / 2, br.y + br.height / 2);
    float radiusPx = br.width / 2 * bg->localToScreen().Scale();
    // A ring with no width or scale would make the division below fail.
    if (radiusPx <= 0) return;
    Vector2 v = (e.position - centre) / radiusPx;
    // The locked axis goes before the length is taken, so the dead zone and the clamp measure only
    // the movement that counts.
    if (axis == Axis::Horizontal) v.y = 0;
    if (axis == Axis::Vertical) v.x = 0;
    float len = glm::length(v);
    if (len > 1) v /= len;
    // The dead zone clears only the reported vector; the handle below still follows the finger.
    input_ = len <= deadZone ? Vector2(0) : v;
    // The offset is in canvas units: v of (0.6, 0) in a ring 300 wide moves the handle 90 units at
    // a handleRange of 1.
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * (br.width / 2) * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) Release();
}

void Joystick::Release() {
    pointer_ = -1;
    input_ = Vector2(0);
    if (RectTransform* h = handle.get()) h->anchoredPosition = Vector2(0);
    Show(false);
}

// A disabled stick lets presses through to the game: its area stops catching them.
void Joystick::OnEnable() {
    if (auto* g = GetComponent<Graphic>()) g->raycastTarget = true;
}

void Joystick::OnDisable() {
    // Disabling in mid-drag drops the hold, so the stick does not come back still deflected.
    Release();
    if (auto* g = GetComponent<Graphic>()) g->raycastTarget = false;
}

void Joystick::Fields(FieldVisitor& f) {
    f("background", background);
    f("handle", handle);
    f("handleRange", handleRange);
    f("deadZone", deadZone);
    f("axis", axis);
    f("keyboard", keyboard);
    f("gamepad", gamepad);
}

}  // namespace engine
