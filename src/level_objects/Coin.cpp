#include "level_objects/Coin.h"

#include "platform/engine/Engine.h"

namespace game {

void Coin::Recycle() { engine::Destroy(gameObject()); }

}  // namespace game
