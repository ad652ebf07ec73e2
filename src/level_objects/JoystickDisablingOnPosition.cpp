#include "level_objects/JoystickDisablingOnPosition.h"

#include "characters/Player.h"
#include "platform/physics/Collider.h"

namespace game {

void JoystickDisablingOnPosition::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* other = collision.collider.get();
    Player* player = other ? other->GetComponentInParent<Player>() : nullptr;
    if (!player) return;
    if (!player->IsStraight()) ++_dropCount;
    player->SetStraightDirection();
}

}  // namespace game
