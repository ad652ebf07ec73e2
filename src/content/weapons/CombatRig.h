#pragma once
// The fight services of a scene: the slow-motion manager and the weapon camera with one virtual
// camera per weapon kind, aimed from beside the player at its head; wired to the player's equipper.
namespace game {
class Player;
class SlowMoManager;
class WeaponCamera;
}  // namespace game

namespace content {

struct CombatRig {
    game::SlowMoManager* slowMo = nullptr;
    game::WeaponCamera* weaponCamera = nullptr;
};

CombatRig BuildCombatRig(game::Player* player);

}  // namespace content
