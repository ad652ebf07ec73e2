/*
 * Runs the tutorial as a chain of flags set by notifications, a trigger and two routines. Closing
 * the reward panel shows the text and the hero's launch moves it. Entering the trigger sets
 * _active, freezes the player and starts the arrow and the delay. When the delay ends,
 * _isActivated lets Update look at input, and _canBeDeactivated makes sure that a press already
 * held does not count. End undoes the freeze, stores the preference and destroys the object.
 */
#include "rewards/BonusLevelTutorial.h"

#include "characters/Player.h"
#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "rewards/InterstitialReward.h"

namespace game {

namespace {

// Puts `o` where `place` stands: the same anchoring for UI elements, the same world position otherwise.
void MoveTo(engine::GameObject* o, engine::Transform* place) {
    if (!o || !place) return;
    auto* rect = o->GetComponent<engine::RectTransform>();
    auto* target = place->gameObject().GetComponent<engine::RectTransform>();
    // Both objects need a RectTransform for the anchors to mean the same; if either lacks one, the
    // world position is copied instead.
    if (rect && target) {
        rect->anchorMin = target->anchorMin;
        rect->anchorMax = target->anchorMax;
        rect->pivot = target->pivot;
        rect->anchoredPosition = target->anchoredPosition;
        o->transform().SetLocalPosition(place->localPosition());
        return;
    }
    o->transform().SetPosition(place->position());
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// This frame brought a new press: a pointer going down anywhere (the in-flight panel's joystick
// takes pointers from the game's view, so the raw events count), or the confirm key or button.
bool NewPress() {
    if (engine::Input* input = engine::Input::Find())
        for (const engine::PointerEvent& e : input->pointerEvents())
            if (e.action == engine::PointerAction::Down) return true;
    return engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space) ||
           engine::Input::GetKeyDown(engine::KeyCode::GamepadA);
}

// A cancelled pointer does not count as a release, only Up does, or the left mouse button going
// up.
bool Released() {
    if (engine::Input* input = engine::Input::Find())
        for (const engine::PointerEvent& e : input->pointerEvents())
            if (e.action == engine::PointerAction::Up) return true;
    return engine::Input::GetMouseButtonUp(0);
}

}  // namespace

bool BonusLevelTutorial::isTutorialShown() const {
    // A preference that was never written reads as 0, so the tutorial counts as not shown until
    // End stores 1.
    return engine::PreferenceStore::GetInt(_tutorialShownSaveName, 0) == 1;
}

void BonusLevelTutorial::Awake() {
    engine::Ref<BonusLevelTutorial> self(this);
    // The callback holds a Ref and checks it, so a call after this component is gone does nothing.
    // Subscribing here and not in OnEnable keeps the subscription while the component is disabled.
    _closedId = InterstitialReward::BonusPanelClosed.Subscribe([self] {
        if (self) self->SetupBonusScreen();
    });
    _closedSubscribed = true;
}

void BonusLevelTutorial::OnDestroy() {
    if (_closedSubscribed) InterstitialReward::BonusPanelClosed.Unsubscribe(_closedId);
    _closedSubscribed = false;
}

void BonusLevelTutorial::OnEnable() {
    // Guards against a second subscription, whose id would overwrite the first and leave that one
    // impossible to remove.
    if (_pushedSubscribed) return;
    engine::Ref<BonusLevelTutorial> self(this);
    _pushedId = UI::HeroPushed.Subscribe([self] {
        if (self) self->ChangeTextPlace();
    });
    _pushedSubscribed = true;
}

void BonusLevelTutorial::OnDisable() {
    if (_pushedSubscribed) UI::HeroPushed.Unsubscribe(_pushedId);
    _pushedSubscribed = false;
}

// Called from the panel's notification. It unsubscribes even when the tutorial was shown before,
// and clearing the flag keeps OnDestroy from unsubscribing again.
void BonusLevelTutorial::SetupBonusScreen() {
    if (!isTutorialShown()) {
        SetActive(_tutorialText.get(), true);
        MoveTo(_tutorialText.get(), _startTextPosition.get());
    }
    // Once only.
    if (_closedSubscribed) InterstitialReward::BonusPanelClosed.Unsubscribe(_closedId);
    _closedSubscribed = false;
}

// Changes only the position, so a text that was never shown stays hidden.
void BonusLevelTutorial::ChangeTextPlace() { MoveTo(_tutorialText.get(), _activeTextPosition.get()); }

void BonusLevelTutorial::HideText() { SetActive(_tutorialText.get(), false); }

void BonusLevelTutorial::OnTriggerEnter(engine::Collider& other) {
    // _active is never reset, so entering the volume again cannot start a second pair of routines.
    if (_active || isTutorialShown()) return;
    // The collider may sit on a child of the player, so the search goes up through the parents.
    Player* player = other.gameObject().GetComponentInParent<Player>();
    if (!player) return;
    _active = true;
    // A player assigned in the settings takes precedence over the one that entered.
    if (!_player) _player = player;
    // 3. The arrow under the piece, the flight held, the routines.
    engine::Camera* cam = nullptr;
    if (General::Instance && General::Instance->Camera) cam = General::Instance->Camera->CanvasCam.get();
    if (!cam) cam = engine::Camera::main();
    // Projected once, at the moment of entry; without a camera or an item the position keeps its
    // old value, initially (0, 0).
    if (cam && _itemToPoint) _itemPosition = engine::Vector2(cam->WorldToScreenPoint(_itemToPoint->position()));
    if (engine::Transform* arrow = _arrow.get()) {
        auto* parent = arrow->parent() ? arrow->parent()->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        // SetLocalPosition is relative to the parent, so the screen point is converted into the
        // parent's space first. Without a RectTransform parent the screen point is used as it is.
        const engine::Vector2 local = parent ? parent->ScreenToLocal(_itemPosition) : _itemPosition;
        arrow->SetLocalPosition({local.x, local.y, 0});
    }
    if (Player* p = _player.get()) {
        p->FreezeCharacter();
        p->SetJoystickEnable(true);
    }
    SetActive(_tutorialArrow.get(), true);
    StartRoutine(PointArrowOnItem());
    StartRoutine(ActivateWithDelay());
    // A finger still steering when the volume is entered has to lift before a press counts. With
    // no touch, or with the mouse button held, the next new press is enough, because NewPress
    // reacts to the moment of going down and not to holding.
    _canBeDeactivated = engine::Input::touchCount() == 0 || engine::Input::GetMouseButton(0);
}

// Until this sets the flag Update returns at once, so a press made out of habit during the flight
// cannot skip the tutorial.
engine::Routine BonusLevelTutorial::ActivateWithDelay() {
    co_await engine::Wait(3);
    _isActivated = true;
}

engine::Routine BonusLevelTutorial::PointArrowOnItem() {
    engine::Transform* arrow = _arrow.get();
    if (!arrow) co_return;
    auto* parent = arrow->parent() ? arrow->parent()->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vector2 item = parent ? parent->ScreenToLocal(_itemPosition) : _itemPosition;
    // Each wait is as long as its move, so one tween is due to end as the next begins. For an item
    // at y = 900 the arrow goes to 500, then 800, then 500 again; the loop has no exit of its own.
    for (;;) {
        engine::Tweens::LocalMove(*arrow, {item.x, item.y - 400, 0}, 1).SetEase(engine::Ease::InSine);
        co_await engine::Wait(1);
        engine::Tweens::LocalMove(*arrow, {item.x, item.y - 100, 0}, 1).SetEase(engine::Ease::InSine);
        co_await engine::Wait(1);
    }
}

void BonusLevelTutorial::Update() {
    if (!_isActivated) return;
    // Checked before the press, so a release and a new press arriving in the same frame are enough
    // to end the tutorial.
    if (Released()) _canBeDeactivated = true;
    if (_canBeDeactivated && NewPress()) End();
}

void BonusLevelTutorial::End() {
    // Cleared first, so Update does nothing more even if it runs again before the object is gone.
    _isActivated = false;
    if (Player* p = _player.get()) p->UnfreezeCharacter();
    HideText();
    SetActive(_tutorialArrow.get(), false);
    // Stored under the same name that isTutorialShown reads, so SetupBonusScreen and the trigger
    // skip the tutorial from now on.
    engine::PreferenceStore::SetInt(_tutorialShownSaveName, 1);
    engine::Destroy(gameObject());
}

// Only the settings are visited; the flags and subscription ids belong to one run and start from
// their defaults.
void BonusLevelTutorial::Fields(engine::FieldVisitor& f) {
    f("_tutorialText", _tutorialText);
    f("_tutorialArrow", _tutorialArrow);
    f("_arrow", _arrow);
    f("_itemToPoint", _itemToPoint);
    f("_startTextPosition", _startTextPosition);
    f("_activeTextPosition", _activeTextPosition);
    f("_player", _player);
    f("_tutorialShownSaveName", _tutorialShownSaveName);
}

}  // namespace game
