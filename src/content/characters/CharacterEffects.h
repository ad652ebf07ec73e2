#pragma once
// Templates a character's parts use when they break or burn: the flying armour piece (a body with a
// mesh object below it that takes the skin piece's mesh) and the fire and electricity effects that
// cover a given mesh (particles born on its surface). Built once per scene.
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace content {

engine::GameObject& ArmourTemplate();
engine::ParticleSystem& FireEffectTemplate();
engine::ParticleSystem& ElectricityEffectTemplate();

}  // namespace content
