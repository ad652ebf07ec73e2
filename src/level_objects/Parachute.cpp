#include "level_objects/Parachute.h"

#include "characters/PartsManager.h"

namespace game {

void Parachute::Throw(PartsManager& allParts) {
    engine::Transform* centre = _centre.get();
    allParts.Throw(centre ? centre->position() : transform().position(), _force);
}

}  // namespace game
