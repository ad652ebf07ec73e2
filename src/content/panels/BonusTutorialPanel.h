#pragma once
// The bonus level's one-time tutorial as a prefab: the hint, the arrow overlay under the canvas, and
// the trigger volume on the course above the first piece.
#include "platform/engine/GameObject.h"

namespace game {
class BonusLevelTutorial;
}

namespace content {

struct BonusTutorialParts {
    game::BonusLevelTutorial* tutorial = nullptr;  // on the trigger volume's object
    engine::GameObject* text = nullptr;
    engine::GameObject* arrowDisplay = nullptr;
};

// `item` is the piece the arrow points at; the volume is a slab of `size` centred at `centre`.
BonusTutorialParts BuildBonusTutorial(engine::Transform& canvas, engine::Transform* item,
                                      const engine::Vector3& centre, const engine::Vector3& size);

}  // namespace content
