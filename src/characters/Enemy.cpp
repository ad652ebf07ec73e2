#include "characters/Enemy.h"

#include "characters/PartOfBody.h"

namespace game {

std::vector<engine::GameObject*> Enemy::CutPartsOfBody(PartOfBody& part) { return part.FlyingArmorWithChildrenParts(); }

}  // namespace game
