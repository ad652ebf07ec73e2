#pragma once
// The reward screens of a level scene as prefabs: the skin-piece model templates and the catalogue
// that carries them, the finish panel with its lottery, rewarded buttons and the rate-us prompt
// around it, the full-screen part offer, and the bonus level's collection board and set-up.
#include <vector>

#include "platform/engine/GameObject.h"

namespace game {
class BonusLevel;
class FinishPanel;
class LotteryBar;
class RateUsController;
class RewardedAdButton;
class Shop;
class SkinCollectUI;
class SkinOfPartShowerPanel;
class UIRateUs;
}  // namespace game

namespace content {

// Uniform scale of the mesh inside a piece template: the reward screens and the bonus level scale
// the template's root (the bonus level by 50), so the root stays small.
constexpr float kPartModelScale = 0.05f;

// A skin piece's model template: a spinning root (EulerRotater, speed zero) with the piece's mesh
// centred below it.
engine::GameObject& MakeSkinPartTemplate(int skinIndex, int partIndex);

// The shop carrying the skin catalogue, on an inactive "Shop" object under `parent` (the shop panel
// grows around it).
game::Shop& BuildSkinCatalogue(engine::Transform* parent);

struct RewardPanels {
    engine::GameObject* root = nullptr;  // carries the RateUsController
    game::RateUsController* rateUs = nullptr;
    game::UIRateUs* rateUsPrompt = nullptr;
    game::FinishPanel* finishPanel = nullptr;
    game::LotteryBar* lotteryBar = nullptr;
    game::RewardedAdButton* doubleButton = nullptr;
    game::RewardedAdButton* bonusButton = nullptr;
    game::RewardedAdButton* openSkinPartButton = nullptr;
    engine::GameObject* nextButton = nullptr;
    game::SkinOfPartShowerPanel* showcase = nullptr;
    engine::GameObject* skipButton = nullptr;
};

// The finish panel, the showcase and the rate-us prompt, all inactive, under `canvas` (a UI canvas
// object). The 3D part models stand at anchors in front of `camera` (the level camera), 1.5 units
// away, so they read over the panels.
RewardPanels BuildRewardPanels(engine::Transform& canvas, engine::Transform* camera);

struct BonusBoard {
    engine::GameObject* board = nullptr;  // the `_collectUI` object, inactive until the set-up shows it
    game::SkinCollectUI* collect = nullptr;
};

// The collection board of a bonus scene under `canvas`: a background per skin 1..9 and the icon template.
BonusBoard BuildBonusBoard(engine::Transform& canvas);

// The bonus set-up with its sparkle effect, wired to the board, the displays it hides and `places`.
game::BonusLevel& BuildBonusLevel(const BonusBoard& board, engine::GameObject* bodyUI, engine::GameObject* armorUI,
                                  const std::vector<engine::Transform*>& places);

}  // namespace content
