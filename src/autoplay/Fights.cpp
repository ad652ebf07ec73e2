// What the fights of a level came to, as a player watching would tell: enemies knocked off their
// feet, enemies a weapon went for (counted as each approach starts), the weapon picked up.
#include "autoplay/AutoplayBot.h"

#include <algorithm>

#include "characters/Enemy.h"
#include "characters/Player.h"
#include "combat/Weapon.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"

void AutoplayBot::ObserveFights() {
    game::General* hub = game::General::Instance.get();
    game::Player* player = hub ? hub->Player.get() : nullptr;
    if (game::WeaponEquipper* equipper = player ? player->_weaponEquipper.get() : nullptr)
        if (game::Weapon* weapon = equipper->FirstWeapon())
            if (const char* name = game::WeaponEquipper::WeaponName(weapon->WeaponType())) run_.weapon = name;
    // Spawned enemies join the level's own, so look the enemies up twice a second.
    if (frame_ % 30 != 0) return;
    for (game::Enemy* enemy : engine::FindObjectsOfType<game::Enemy>()) {
        if (!enemy->IsActivated()) continue;
        const bool known = std::any_of(run_.knockedOff.begin(), run_.knockedOff.end(),
                                       [enemy](const engine::Ref<game::Enemy>& e) { return e.get() == enemy; });
        if (!known) run_.knockedOff.emplace_back(enemy);
    }
}
