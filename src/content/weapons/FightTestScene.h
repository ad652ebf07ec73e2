#pragma once
// A developer scene ("fight-test"): the player falls past a weapon pickup onto a standing enemy.
// One JSON line per event goes to the output ({"event": NAME, "t": game seconds, ...}: pickup,
// target, approach, hit, enemy_removed, time_scale); the run ends with status 0 once the enemy was
// attacked and the time scale is back to 1, else 1 (no weapon, no attack, or still slowed).
#include <functional>
#include <string>

#include "combat/WeaponEquipper.h"

namespace content {

void BuildFightTestScene();
// The kind the scene's pickup hands out: the first kind with a weapon (the katana first), or the
// katana when none has one yet (then the pickup is refused and the run fails).
game::WeaponEquipper::Weapons FightTestWeaponKind();
// Where the scene's lines go (stdout by default; tests catch them).
void SetFightTestOutput(std::function<void(const std::string&)> out);

// The weapon mode (--weapon KIND): the pickup hands out `kind` and the run passes only when that
// kind's cut-scene took the enemy apart and ended as it should (WeaponFightWatcher). None: the plain run.
void SetFightTestWeapon(game::WeaponEquipper::Weapons kind);
// The kind named `name` ("Saw", "Shotgun", ... as the kinds are written); false with a message
// listing the valid names otherwise.
bool ParseFightTestWeapon(const std::string& name, game::WeaponEquipper::Weapons& kind, std::string& error);
// In the weapon mode, takes pictures of the fight's key moments (the name of each; empty: none).
void SetFightTestPictures(std::function<void(const std::string&)> picture);

}  // namespace content
