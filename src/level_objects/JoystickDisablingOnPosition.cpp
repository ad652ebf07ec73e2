/*
 * Looks for a player above the touching collider and switches it to the straight fall; a contact
 * without a player is ignored.
 */
#include "level_objects/JoystickDisablingOnPosition.h"

#include "characters/Player.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void JoystickDisablingOnPosition::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* other = collision.collider.get();
    Player* player = other ? other->GetComponentInParent<Player>() : nullptr;
    if (!player) return;
    // A player already falling straight is not counted or logged again.
    if (!player->IsStraight()) {
        ++_dropCount;
        engine::Log::Debug("Drop surface ", name(), ": the player falls straight down from here");
    }
    player->SetStraightDirection();
}

}  // namespace game
