#pragma once
// The shop and weapons panels of a level scene as prefabs: the skin shop (icon row with arrows, the
// pieces of the skin in view as buttons with their models, the turning preview, the lock banner)
// around the catalogue's object, and the weapons panel, a sheet over the lower half of the launch
// screen so the tool in view stays visible beside the character.
#include <vector>

#include "platform/engine/GameObject.h"

namespace game {
class PartOnShop;
class Shop;
class UI;
class WeaponsPanel;
}  // namespace game

namespace content {

// The pieces that have a shop button: every body part but the feet and hands, which come with
// their calf or forearm.
std::vector<int> ShopPartOrder();

// Coins of the launch tool of weapons-panel index `index` (0 for the free first one or an unknown index).
int LaunchToolPrice(int index);

struct ShopPanel {
    game::Shop* shop = nullptr;
    engine::GameObject* backButton = nullptr;
    engine::GameObject* leftArrow = nullptr;
    engine::GameObject* rightArrow = nullptr;
    std::vector<engine::GameObject*> icons;      // by skin index
    std::vector<game::PartOnShop*> partButtons;  // in ShopPartOrder
    engine::GameObject* lockPanel = nullptr;
    engine::GameObject* moneyText = nullptr;
};

struct WeaponsSheet {
    game::WeaponsPanel* panel = nullptr;
    engine::GameObject* backButton = nullptr;
    engine::GameObject* leftArrow = nullptr;
    engine::GameObject* rightArrow = nullptr;
    engine::GameObject* actionButton = nullptr;  // buys or selects the tool in view
    std::vector<engine::GameObject*> icons;      // by tool index
    engine::GameObject* closedPanel = nullptr;
    engine::GameObject* moneyText = nullptr;
};

// Both under `canvas`, inactive, wired to `ui`.
ShopPanel BuildShopPanel(engine::Transform& canvas, game::UI& ui);
WeaponsSheet BuildWeaponsSheet(engine::Transform& canvas, game::UI& ui, int toolCount);

}  // namespace content
