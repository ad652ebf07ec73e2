/*
 * Decides how strongly the cannon fires and tells it to. Open starts a one-second wait, after
 * which the number of breaks picks the strength; Stop fires earlier with a strength read from the
 * swinging pointer. Either way the cannon's Fire closes this panel again, which ends the wait.
 */
#include "flow/CannonPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "flow/Cannon.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace game {

void CannonPanel::Fields(engine::FieldVisitor& f) {
    f("_UIBody", _UIBody);
    f("_curvedMeter", _curvedMeter);
    f("_pointer", _pointer);
    f("_pointerSpeed", _pointerSpeed);
    f("_value", _value);
    f("_direction", _direction);
}

// Each limit belongs to the weaker step: 3 breaks give 0.82, 4 give 0.68. A bonus scene gets the
// full 0.95 whatever the breaks.
float CannonPanel::Strength(int breaks, bool bonusScene) {
    if (breaks <= 0 || bonusScene) return 0.95f;
    if (breaks < 4) return 0.82f;
    if (breaks < 7) return 0.68f;
    if (breaks < 10) return 0.54f;
    if (breaks < 12) return 0.35f;
    return 0.15f;
}

bool CannonPanel::InBonusScene() {
    std::string name = engine::SceneManager::GetActiveScene().name;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("bonus") != std::string::npos;
}

int CannonPanel::Breaks() const {
    UIBody* body = _UIBody.get();
    if (!body)
        if (UI* ui = UI::Instance.get()) body = ui->UIBody.get();
    // Breaks are what is gone from the maximum: 12 at most with 7 left makes 5, so strength 0.68.
    // With no body display the count is 0, which gives the strongest shot.
    return body ? body->MaxCount() - body->Count() : 0;
}

void CannonPanel::Open() {
    gameObject().SetActive(true);
    StartRoutine(DelayedShot());
}

void CannonPanel::Close() {
    if (engine::GameObject* meter = _curvedMeter.get()) meter->SetActive(false);
    // Hiding the panel stops its routines: a shot still waiting never fires.
    gameObject().SetActive(false);
}

engine::Routine CannonPanel::DelayedShot() {
    // 1. A second for the player to see the character in the muzzle.
    co_await engine::Wait(1);
    // 2-3. The fewer breaks, the stronger the shot.
    const int breaks = Breaks();
    const float strength = Strength(breaks, InBonusScene());
    // 4. Fire.
    engine::Log::Debug("Cannon strength ", strength, " (", breaks, " breaks)");
    General* hub = General::Instance.get();
    // Fire closes the panel and so stops this very routine; nothing that has to run may come after
    // it.
    if (Cannon* cannon = hub ? hub->Cannon.get() : nullptr) cannon->Fire(strength);
    else engine::Log::Warn("CannonPanel: no cannon to fire");
}

void CannonPanel::Stop() {
    if (!gameObject().activeInHierarchy()) return;  // the shot has gone already
    _direction = 0;
    _pointerSpeed = 0;
    General* hub = General::Instance.get();
    if (Cannon* cannon = hub ? hub->Cannon.get() : nullptr) cannon->Fire(1 - std::fabs(_value));
}

void CannonPanel::Update() {
    _value += engine::Time::deltaTime() * _pointerSpeed * static_cast<float>(_direction);
    // The direction is tested too, so a value that overshot 1 turns back once instead of flipping
    // again each frame until it is inside the range.
    if (_direction > 0 && _value >= 1) _direction = -1;
    else if (_direction < 0 && _value <= -1) _direction = 1;
    if (engine::Transform* pointer = _pointer.get()) {
        engine::Vector3 e = pointer->localEulerAngles();
        pointer->SetLocalEulerAngles({e.x, e.y, _value * 42});
    }
}

}  // namespace game
