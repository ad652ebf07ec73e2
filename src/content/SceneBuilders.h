#pragma once
// The build list of the game: the start scene at 0, the level scenes at 1..40, then "Bonus 1".
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace game {
class General;
}

namespace content {

constexpr const char* kStartSceneName = "Start";
constexpr const char* kBonusSceneName = "Bonus 1";
std::string LevelSceneName(int level);  // "Level 7"

// 0 "Start", 1..40 "Level 1".."Level 40", 41 "Bonus 1", then the developer scenes.
std::vector<engine::SceneEntry> MakeBuildList();
// Scenes for developers, loaded by name with --scene (e.g. "looks-gallery").
std::vector<engine::SceneEntry> DeveloperScenes();

// Developer scenes that only show something in a window (headless they would do nothing).
bool IsWindowScene(const std::string& name);

// The progression store (with the legacy data beside it) that every scene carries.
void BuildStore();
// The store and a main camera: the start scene and the developer scenes.
void BuildCommonObjects();
// What a developer scene's player and objects talk to: a light, the hub, the UI with its break
// counter, the particle pool and the sound list (unless one survives from an earlier scene).
game::General& BuildDeveloperLevelServices();
void BuildStartScene();

}  // namespace content
