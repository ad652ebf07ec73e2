#pragma once
// The blade weapons' templates: katana, nunchucks and chainsaw, with their models, slicers, effects
// and sounds. Each call makes a new template in the current scene.
namespace game {
class Weapon;
class Katana;
}

namespace content {

game::Weapon& KatanaTemplate();
// Gives a katana component on a template root its model, slicer, effects and sound.
void FillKatana(game::Katana& katana);
game::Weapon& NunchucksTemplate();
game::Weapon& ChainSawTemplate();

}  // namespace content
