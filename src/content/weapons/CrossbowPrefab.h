#pragma once
// The crossbow hazard of a level: a crossbow on a post that shoots an arrow along its forward axis
// (+z, turned by `euler`) every 1 / rateOfFire seconds; the arrows break the body parts they cross.
#include "platform/engine/GameObject.h"

namespace content {

engine::GameObject& MakeCrossbow(const engine::Vector3& position, const engine::Vector3& euler = engine::Vector3(0),
                                 float rateOfFire = 1.5f, float speed = 5, engine::Transform* parent = nullptr);

// The arrow template the crossbows of a scene share (made on first use in the scene).
engine::GameObject& CrossbowArrowTemplate();

}  // namespace content
