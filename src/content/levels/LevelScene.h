#pragma once
// The level scene that every level shares, built from a level file: the hub, the camera rig with its
// virtual cameras, the scene objects found by name, the launch platform, the player and the enemies,
// the course, the finish zone, the cannon and the assembly animation, light, effects and the level UI.
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/panels/LevelPanels.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/GameObject.h"

namespace game {
class CameraFollow;
class Cannon;
class Enemy;
class FinishPoint;
class General;
class Player;
}  // namespace game

namespace content {

// What a built level scene holds, for the app and for tests.
struct LevelScene {
    game::General* hub = nullptr;
    game::CameraFollow* camera = nullptr;
    engine::VirtualCamera* startCamera = nullptr;
    engine::VirtualCamera* startBackCamera = nullptr;
    engine::VirtualCamera* playerCamera = nullptr;
    engine::VirtualCamera* cannonViewCamera = nullptr;
    engine::VirtualCamera* cannonShotCamera = nullptr;
    game::Player* player = nullptr;
    std::vector<game::Enemy*> enemies;
    game::FinishPoint* finish = nullptr;
    game::Cannon* cannon = nullptr;
    engine::GameObject* course = nullptr;
    LevelPanels panels;                            // the level UI
    std::vector<engine::Transform*> skinPoints;    // a bonus level's piece places
};

// Builds level scene `level` (1..40) from its level file. A bad or missing file builds nothing:
// false, with the file, the JSON path and what was expected in `error` (and in the log).
bool BuildLevelScene(int level, std::string* error);
// The bonus scene "Bonus 1" from bonus1.json.
bool BuildBonusLevelScene(std::string* error);
// Builds the scene of an already checked file. `bonus` adds the bonus level's set-up.
LevelScene BuildLevelSceneFrom(const LevelFile& file, int level, bool bonus = false);

}  // namespace content
