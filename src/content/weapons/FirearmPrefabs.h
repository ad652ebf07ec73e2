#pragma once
// The firearms' templates: the shotgun (a pair, one in each hand) and the grenade launcher with its
// grenade. Each call makes a new template in the current scene.
namespace game {
class Weapon;
}

namespace content {

game::Weapon& ShotgunTemplate();
game::Weapon& GrenadeLauncherTemplate();

}  // namespace content
