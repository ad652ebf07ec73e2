#pragma once
// The hub of a level scene: the level's player, enemies, finish and camera rig, and three
// level-wide services: the break slow motion, the throttled haptic pulse and the level loader.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "save/GameSettings.h"

namespace game {

class CameraFollow;
class Player;
class Enemy;
class EnemySpawner;
class FinishPoint;
class Cannon;
class Parts;

class General : public engine::Behaviour<General, engine::SceneSingleton<General>> {
public:
    static constexpr int LEVELS = 40;

    game::GameSettings GameSettings;
    engine::Ref<game::CameraFollow> Camera;  // found on the main camera when the hub wakes
    engine::Ref<game::Player> Player;
    std::vector<engine::Ref<game::Enemy>> Enemies;
    engine::Ref<game::EnemySpawner> EnemySpawner;
    engine::Ref<game::FinishPoint> FinishPoint;
    engine::Ref<game::Cannon> Cannon;
    engine::Ref<game::Parts> PartsAnimation;
    float ArmorPrice = 5;  // coins per unit of the finish reward
    int CoinsPicked = 0;   // coins the player collected in this level

    float _vibrationInterval = 0.5f;   // game seconds between two haptic pulses
    float _slow = 0.4f;                // time scale held during the break slow motion
    float _slowTime = 1;               // hold, in real seconds
    float _slowTransitionTime = 0.4f;  // each ramp, in game seconds

    // The finish's assembly animation at `position`, turned by `rotation`: the copy made when the
    // level started, else (taken already, or no template then) a new one; null without a template.
    Parts* TakePartsAnimation(const engine::Vector3& position, const engine::Quaternion& rotation);

    void PlaySlowMotion();
    void StopSlowMotion();
    void PlayVibration();
    void TurnVibrationOn() { _isVibrationOff = false; }
    void TurnVibrationOff() { _isVibrationOff = true; }
    bool IsSlowMotionRunning() const { return _slowStart; }
    bool IsVibrationOff() const { return _isVibrationOff; }
    float LastVibrationTime() const { return _lastVibrationTime; }

    // Loads the scene of the stored level: levels 1..40 in order, then the drawn scene.
    static void LoadLevel();
    // The build index LoadLevel picks for a level counter and a drawn scene.
    static int SceneForLevel(int level, int selectedLevel);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine PlayingSlowMotion();

    engine::Ref<game::Parts> _readyPartsAnimation;  // made on the first frame, parked until the finish
    float _lastVibrationTime = 0;
    bool _slowStart = false;
    bool _isVibrationOff = false;
};

}  // namespace game
