#pragma once
// The level UI as prefabs: the canvas with the UI controller and all its panels (launch, in-flight
// game panel with joystick, speedometer, progress bar, break counter and close-up picture, settings,
// cannon, revival, game over, the reward panels, the shop and the weapons panel), the first-level
// tutorial, the launch-tool templates with their strike animations, the strike-point arrow, the
// level board and the break display stage.
#include <vector>

#include "content/panels/InterRewardPanel.h"
#include "content/panels/RewardPanels.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderTexture.h"

namespace engine {
class Joystick;
}

namespace game {
class BreakShower;
class BreakShowerOnUI;
class CannonPanel;
class CheatPanel;
class Player;
class PowerBar;
class ProcessBar;
class PushPanel;
class RevivalScreen;
class Shop;
class Tablo;
class Tutorial;
class UI;
class UIBody;
class WeaponsPanel;
}  // namespace game

namespace content {

// Launch tools of the weapons panel, by index: glove, bat, hammer, pan, spring glove, sledgehammer.
constexpr int kLaunchToolCount = 6;
// Layer of the break display's figure: only the break camera draws it.
constexpr int kBreakDisplayLayer = 12;

struct LevelPanelsOptions {
    bool tutorial = false;              // level 1: the tutorial overlay and its controller
    engine::Transform* camera = nullptr;  // the level camera, for the reward panels' 3D models
};

struct LevelPanels {
    engine::GameObject* canvas = nullptr;  // "UI": the canvas, carrying the controller
    game::UI* ui = nullptr;

    // Launch panel.
    engine::GameObject* pushPanelObject = nullptr;
    game::PushPanel* pushPanel = nullptr;
    game::PowerBar* powerBar = nullptr;
    engine::GameObject* pushButton = nullptr;
    engine::GameObject* startButton = nullptr;
    engine::GameObject* startButtonBonus = nullptr;
    engine::GameObject* shopButton = nullptr;
    engine::GameObject* weaponsButton = nullptr;
    engine::GameObject* settingsButton = nullptr;

    // In-flight panel.
    engine::GameObject* gamePanel = nullptr;
    engine::Joystick* joystick = nullptr;
    game::UIBody* uiBody = nullptr;
    engine::GameObject* armorUI = nullptr;  // the speedometer group, hidden in bonus levels
    game::ProcessBar* processBar = nullptr;
    game::BreakShowerOnUI* breakPicture = nullptr;

    // The other panels.
    game::CannonPanel* cannonPanel = nullptr;
    game::RevivalScreen* revivalScreen = nullptr;
    engine::GameObject* reviveButton = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
    engine::GameObject* restartButton = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* settingsCloseButton = nullptr;
    engine::GameObject* privacyButton = nullptr;
    engine::GameObject* termsButton = nullptr;
    game::Shop* shop = nullptr;
    engine::GameObject* shopPanel = nullptr;
    engine::GameObject* shopBackButton = nullptr;
    game::WeaponsPanel* weapons = nullptr;
    engine::GameObject* weaponsPanel = nullptr;
    engine::GameObject* weaponsBackButton = nullptr;
    game::Tutorial* tutorial = nullptr;
    engine::GameObject* tutorialHand = nullptr;
    engine::GameObject* tutorialArrows = nullptr;
    RewardPanels rewards;
    InterRewardPanel interReward;
    game::CheatPanel* cheats = nullptr;  // with the meter bench, on "DevPanels"
};

// The whole level UI. Call it after the level hub exists; panels start as the level's first frame
// wants them (launch panel shown, the rest hidden).
LevelPanels BuildLevelPanels(const LevelPanelsOptions& options = {});

// Gives the player its joystick, progress bar and break display.
void ConnectPlayer(const LevelPanels& panels, game::Player& player, game::BreakShower* breakShower);

// The break display stage "BreakShowerManager": a figure of fifteen parts on kBreakDisplayLayer and
// the break camera rendering into the panel picture's texture. The camera rig moves the stage far
// away on its first frame.
game::BreakShower& BuildBreakShowerStage(const LevelPanels& panels);

// The level board "tablo" at `position`, turned by `euler`, showing the level (or "BONUS").
game::Tablo& BuildTablo(const engine::Vector3& position, const engine::Vector3& euler,
                        engine::Transform* parent = nullptr);

// Templates (made once per scene, inactive and never updated).
engine::Transform& ArrowTemplate();
// One tool per weapons-panel index, each an animator (disabled) playing the tool's strike once
// enabled, with its StartPosition for the preview beside the player.
std::vector<engine::Animator*> LaunchToolTemplates();

}  // namespace content
