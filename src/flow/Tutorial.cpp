#include "flow/Tutorial.h"

#include "flow/EventsSender.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PreferenceStore.h"
#include "save/PreferenceKeys.h"

namespace game {

namespace {
bool StartButtonLaunch() {
    General* hub = General::Instance.get();
    return hub && hub->GameSettings.AutoPush;
}
}  // namespace

void Tutorial::Awake() {
    // 1. Done before: the tutorial goes (at the end of the frame, with its panel).
    if (engine::PreferenceStore::GetInt(PreferenceKeys::kTutorial) == 1) engine::Destroy(gameObject());
    // 2-3. The panel, and the hand only where the player aims by touch.
    if (engine::GameObject* panel = _tutorialPanel.get()) panel->SetActive(true);
    if (StartButtonLaunch())
        if (engine::GameObject* hand = _hand.get()) hand->SetActive(false);
}

void Tutorial::Start() {
    // The level hub may wake after the tutorial: look at the launch mode again.
    if (StartButtonLaunch())
        if (engine::GameObject* hand = _hand.get()) hand->SetActive(false);
}

void Tutorial::OnDestroy() {
    if (engine::GameObject* panel = _tutorialPanel.get()) engine::Destroy(*panel);
}

void Tutorial::HandSetActive(bool value) {
    if (StartButtonLaunch()) return;
    if (engine::GameObject* hand = _hand.get()) hand->SetActive(value);
    if (!_pushEventSend) {
        _pushEventSend = true;
        EventsSender::Tutorial("01_tap");
    }
}

void Tutorial::Push() { EventsSender::Tutorial("02_push"); }

// The freeze holds against the break slow motion, whose ramps would otherwise write over it.
void Tutorial::HoldFreeze() {
    if (General* hub = General::Instance.get())
        if (hub->IsSlowMotionRunning()) hub->StopSlowMotion();
    engine::Time::SetTimeScale(kFrozenTimeScale);
}

void Tutorial::ShowMotion() { StartRoutine(CheckingMotion()); }

bool Tutorial::TouchWentDown() {
    // The joystick takes the touches of the flight, so the game's own view of the pointer would
    // never see this one: look at the frame's raw presses as well.
    if (engine::Input::GetMouseButtonDown(0)) return true;
    if (engine::Input* input = engine::Input::Find())
        for (const engine::PointerEvent& e : input->pointerEvents())
            if (e.action == engine::PointerAction::Down) return true;
    return false;
}

engine::Routine Tutorial::CheckingMotion() {
    // 1. Two seconds into the flight.
    co_await engine::Wait(2);
    // 2. The flight almost stops; the arrows show how to steer.
    _frozen = true;
    HoldFreeze();
    if (engine::GameObject* arrows = _arrows.get()) arrows->SetActive(true);
    // 3. The first touch ends the tutorial for good.
    while (true) {
        co_await engine::NextFrame();
        if (TouchWentDown()) break;
        HoldFreeze();
    }
    _frozen = false;
    engine::Time::SetTimeScale(1);
    engine::PreferenceStore::SetInt(PreferenceKeys::kTutorial, 1);
    EventsSender::Tutorial("03_swipe");
    engine::Destroy(gameObject());
}

void Tutorial::Fields(engine::FieldVisitor& f) {
    f("_tutorialPanel", _tutorialPanel);
    f("_hand", _hand);
    f("_arrows", _arrows);
    f("_pushEventSend", _pushEventSend);
}

}  // namespace game
