#pragma once
// The blade weapons' templates: katana, nunchucks and chainsaw, with their models, slicers, effects
// and sounds. Each call makes a new template in the current scene.
namespace game {
class Weapon;
}

namespace content {

game::Weapon& KatanaTemplate();
game::Weapon& NunchucksTemplate();
game::Weapon& ChainSawTemplate();

}  // namespace content
