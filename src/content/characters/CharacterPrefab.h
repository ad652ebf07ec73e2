#pragma once
// The character prefabs: the player and the enemy, each a root with its character component,
// animator, parent connector and own kinematic body, and below it the "Ragdoll" object with the
// parts manager, the fifteen bones and the skeleton model. Skin models, armour and effect templates
// are shared per scene.
#include "platform/engine/GameObject.h"
#include "save/SkinInfo.h"

namespace content {

// Templates, built once per scene (a scene load rebuilds them on next use).
engine::GameObject& PlayerTemplate();
engine::GameObject& EnemyTemplate();
// A template of its own for an enemy dressed in `skin` (a spawner's), dying with the scene.
engine::GameObject& NewEnemyTemplate(const game::SkinInfo& skin = {});
// What a clone portal copies: the player's rig, dressed in the player's worn pieces, with a PlayerClone.
engine::GameObject& PlayerCloneTemplate();

// A player standing with its feet at `feet`, dressed in the worn pieces of the progression store
// (or a random full skin when there is none). The level wires its joystick, break display and bar.
engine::GameObject& SpawnPlayer(const engine::Vector3& feet, engine::Transform* parent = nullptr);
// An enemy dressed in `skin`; a dummy head makes it wear one random full skin.
engine::GameObject& SpawnEnemy(const engine::Vector3& feet, const game::SkinInfo& skin = {},
                               engine::Transform* parent = nullptr);

}  // namespace content
