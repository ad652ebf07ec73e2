#pragma once
// The templates of the weapons thrown, swung or torn by hand: the flail with its simulated chain,
// the fuel can, and the bare grabbing hand with a torn arm per skin. Each call makes a new template.
namespace game {
class Weapon;
}

namespace content {

game::Weapon& ChainBallTemplate();
game::Weapon& CanisterTemplate();
game::Weapon& EnemyLimbTemplate();

}  // namespace content
