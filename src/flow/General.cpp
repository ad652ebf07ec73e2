#include "flow/General.h"

#include <charconv>
#include <string>
#include <system_error>

#include "characters/Parts.h"
#include "flow/CameraFollow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "save/LoaderData.h"

namespace game {

using engine::Time;

namespace {

// The "Loading level" line's text, with its room made with the program: the level's last frame
// makes none.
std::string loadingLine(64, ' ');

void AppendNumber(std::string& out, int n) {
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    if (error == std::errc()) out.append(digits, end);
}

}  // namespace

void General::Awake() {
    if (engine::GameObject* cam = engine::FindWithTag("MainCamera")) Camera = cam->GetComponent<CameraFollow>();
    SceneSingleton::Awake();
    Time::SetTimeScale(1);  // every level begins at normal speed, whatever the last scene left
}

void General::Start() {
    // The first pulse of a level is never throttled.
    _lastVibrationTime -= _vibrationInterval;
    // The assembly copy is made while the level loads, so the finish makes nothing.
    if (PartsAnimation) _readyPartsAnimation = &Parts::MakeReady(*PartsAnimation);
}

Parts* General::TakePartsAnimation(const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (Parts* ready = _readyPartsAnimation.get()) {
        _readyPartsAnimation = nullptr;
        ready->Unpark(position, rotation);
        return ready;
    }
    if (!PartsAnimation) return nullptr;
    return engine::Instantiate(PartsAnimation->gameObject(), position, rotation).GetComponent<Parts>();
}

void General::Fields(engine::FieldVisitor& f) {
    f("AutoPush", GameSettings.AutoPush);
    f("Camera", Camera);
    f("Player", Player);
    f("Enemies", Enemies);
    f("EnemySpawner", EnemySpawner);
    f("FinishPoint", FinishPoint);
    f("Cannon", Cannon);
    f("PartsAnimation", PartsAnimation);
    f("ArmorPrice", ArmorPrice);
    f("_vibrationInterval", _vibrationInterval);
    f("_slow", _slow);
    f("_slowTime", _slowTime);
    f("_slowTransitionTime", _slowTransitionTime);
}

// ---------------------------------------------------------------- break slow motion

void General::PlaySlowMotion() {
    if (_slowStart) return;
    StartRoutine(PlayingSlowMotion());
}

void General::StopSlowMotion() {
    StopAllRoutines();
    _slowStart = false;
}

engine::Routine General::PlayingSlowMotion() {
    // 1. Remember where we start from.
    _slowStart = true;
    const float origin = Time::timeScale();
    float v = 0;
    // 2. Ramp down over _slowTransitionTime of game time.
    while (v < 1) {
        co_await engine::EndOfFrame();
        v += Time::deltaTime() / _slowTransitionTime;
        Time::SetTimeScale(origin + v * (_slow - origin));
    }
    // 3. Hold for _slowTime real seconds at the slow scale.
    Time::SetTimeScale(_slow);
    v = 1;
    co_await engine::Wait(_slowTime * _slow);
    // 4. Ramp back up to normal speed. Not to the scale found at the start: that may have been
    // someone else's slow motion (a weapon's 0.7, an enemy's touch), long over by now, and going
    // back to it would leave the game slowed for good.
    while (v > 0) {
        co_await engine::EndOfFrame();
        v -= Time::deltaTime() / _slowTransitionTime;
        Time::SetTimeScale(1 + v * (_slow - 1));
    }
    // 5. Normal speed.
    Time::SetTimeScale(1);
    _slowStart = false;
}

// ---------------------------------------------------------------- haptics

void General::PlayVibration() {
    if (_isVibrationOff) return;
    float now = Time::time();
    if (now < _lastVibrationTime + _vibrationInterval) return;
    engine::Services::Haptics().PlaySuccess();
    _lastVibrationTime = now;
}

// ---------------------------------------------------------------- level loader

int General::SceneForLevel(int level, int selectedLevel) {
    if (level > LEVELS) {
        if (selectedLevel >= 1 && selectedLevel <= LEVELS) return selectedLevel;
        // A drawn scene outside the level scenes would load the start scene again and loop.
        engine::Log::Warn("Selected level ", selectedLevel, " is not a level scene; playing level ",
                          (level - 1) % LEVELS + 1, " instead");
    }
    // Floor modulo, so a counter below 1 (a damaged save) still names a level scene.
    int m = (level - 1) % LEVELS;
    if (m < 0) m += LEVELS;
    return m + 1;
}

void General::LoadLevel() {
    LoaderData* store = LoaderData::Instance.get();
    if (!store) {
        engine::Log::Warn("No progression store: loading level 1");
        engine::SceneManager::LoadScene(1);
        return;
    }
    int scene = SceneForLevel(store->Level(), store->SelectedLevel());
    if (engine::Log::Wanted(engine::Log::Level::Info)) {
        loadingLine.clear();
        loadingLine += "Loading level ";
        AppendNumber(loadingLine, store->Level());
        loadingLine += " (scene ";
        AppendNumber(loadingLine, scene);
        loadingLine += ')';
        engine::Log::Write(engine::Log::Level::Info, loadingLine);
    }
    engine::SceneManager::LoadScene(scene);
}

}  // namespace game
