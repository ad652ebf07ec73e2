#pragma once
// The character's animator controller: integer parameters "state" (0 standing on the platform,
// 2 holding a weapon, 3 the enemy's cut-scene pose, 11 and 12 the finish dances) and "Weapon" (the
// carried weapon kind: chainsaw and guns are held in both hands), triggers "Attack" and "shoot".
// The clips are poses made in code on the bones below "Ragdoll".
#include <memory>
#include <string>

#include "platform/render/AnimatorController.h"

namespace content {

constexpr const char* kRagdollObjectName = "Ragdoll";

// "Ragdoll/Pelvis/Torso/Head": the path of a bone below the character's root.
std::string BonePath(int bodyPart);

std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController();

}  // namespace content
