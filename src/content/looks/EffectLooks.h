#pragma once
// The particle looks of the game's effects. Configure sets every setting of a ParticleSystem, so a
// system can be reconfigured; one-shot effects replay when their object is deactivated and
// activated again (how the particle pool restarts them).
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace content {

enum class EffectKind { Hit, Fall, FallOnParachute, Coin, Blood, Rain, Explosion, PickUp, Fire, Electricity, MuzzleFlash, Shards };

constexpr EffectKind kAllEffects[] = {EffectKind::Hit,   EffectKind::Fall,      EffectKind::FallOnParachute,
                                      EffectKind::Coin,  EffectKind::Blood,     EffectKind::Rain,
                                      EffectKind::Explosion, EffectKind::PickUp, EffectKind::Fire,
                                      EffectKind::Electricity, EffectKind::MuzzleFlash, EffectKind::Shards};

const char* EffectName(EffectKind kind);  // "Hit", "Fall", ...
// Whether the effect runs until stopped (rain, fire, electricity) rather than playing once.
bool EffectLoops(EffectKind kind);

void ConfigureEffect(engine::ParticleSystem& system, EffectKind kind);
// Fire and electricity cover a mesh: particles are born on `surface`'s mesh (another kind, or a null
// surface, keeps its own emitter shape; a null surface is logged).
void ConfigureSurfaceEffect(engine::ParticleSystem& system, EffectKind kind, engine::MeshRenderer* surface);

// An object named after the effect, under `parent`, carrying a configured ParticleSystem; it starts
// playing when `active`, else it waits to be activated.
engine::GameObject& CreateEffect(EffectKind kind, engine::Transform* parent = nullptr, bool active = true,
                                 engine::MeshRenderer* surface = nullptr);

}  // namespace content
