#pragma once
// Meshes, materials and effects of the level objects: laser emitters and their glowing beams, fans
// with blades and air columns, coins, parachutes, drop surfaces, clone portals and moving platforms.
// Each mesh call builds a fresh mesh; materials are shared.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"

namespace content {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Vector3;

// The beam colour of a laser kind (0 break, 1 cut, 2 burn, 3 electrocute).
engine::Color LaserColor(int kind);
// The beam: an unlit core, one unit long along +z from the origin, `radius` thick; and its glow, a
// wider transparent sleeve around it. Stretch their parent along z to the beam's length.
MeshPtr LaserCoreMesh(float radius);
MeshPtr LaserGlowMesh(float radius);
MaterialPtr LaserCoreMaterial(int kind);
MaterialPtr LaserGlowMaterial(int kind);
// The emitter housing, its lens at the origin facing +z.
MeshPtr LaserEmitterMesh(float radius);
// Sparks where a beam ends, looping, in the beam's colour.
void ConfigureLaserSparks(engine::ParticleSystem& sparks, int kind);

// A fan: a ring housing lying flat with a hub, and the blades (turned by the fan) apart.
MeshPtr FanHousingMesh(float radius);
MeshPtr FanBladesMesh(float radius);
// The air column over a fan: pale streaks rising `height` within `radius`.
void ConfigureAirColumn(engine::ParticleSystem& air, float radius, float height);

// A gold coin standing on its edge, facing z.
MeshPtr CoinMesh(float radius);
// A striped canopy of `radius` (its lowest edge at y = 0) with lines down to a harness below.
MeshPtr ParachuteMesh(float radius);
// A slab of `size` marked with down arrows: the surface that drops the player straight down.
MeshPtr DropSurfaceMesh(const Vector3& size);
// A glowing portal ring lying flat, of `radius`.
MeshPtr ClonePortalMesh(float radius);
MaterialPtr PortalLabelMaterial();
// A platform that turns: a slab of `size` with a painted arrow on its top.
MeshPtr TurningPlatformMesh(const Vector3& size);
// The pillar a twisting platform stands on, `height` tall, its top at y = 0.
MeshPtr PillarMesh(float height);

}  // namespace content
