#pragma once
// Meshes and materials of the course pieces, sized by the values the level file sets. Every mesh is
// closed and centred on its object's origin like a box collider of the same size, unless noted.
// Each call builds a fresh mesh; materials are shared.
#include <array>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Vector3;

// Opaque white: course pieces carry their colours in the mesh.
MaterialPtr CourseMaterial();
// Transparent pale blue, for panes, blocks and shards of glass.
MaterialPtr GlassMaterial();
// Transparent red for the optional death-trigger marker (hidden in play).
MaterialPtr DeathTriggerMaterial();

// A slab with a chequered tile top and light top edges.
MeshPtr GroundSlabMesh(const Vector3& size);
// The solid box under that slab's tiles, in the mesh's space (what it hides from a camera).
engine::Bounds GroundSlabBody(const Vector3& size);
// A ramp rising from the -z edge to full height at +z, with rails and stripes on the slope.
MeshPtr RampMesh(const Vector3& size);
// The hazard-striped frame ring of a saw ring, around the y axis at `radius`.
MeshPtr SawRingMesh(float radius, float thickness = 0.12f);
// One toothed blade disc in the xz plane, so spinning it about y spins the blade.
MeshPtr SawBladeMesh(float radius);
MeshPtr GlassPaneMesh(const Vector3& size);
// Plain (not bevelled) for afar, where the bevel is a pixel or two: a fifth of the triangles.
MeshPtr GlassBlockMesh(const Vector3& size, bool bevelled = true);
// An irregular flat shard about `size` across; `variant` picks one of many outlines.
MeshPtr GlassShardMesh(float size, int variant = 0);
// A ring of planks around the y axis (lay it flat to fall through, or rotate it to stand up).
MeshPtr WoodRingMesh(float radius, float thickness = 0.25f);
MeshPtr WoodShardMesh(float size, int variant = 0);
// Steel spikes on a dark red base filling `size` (the spikes point to +y).
// `sides` per spike: six up close; three make the far version (half the triangles).
// Spikes of `sides` sides; `merge` > 1 stands one spike, as big as its cell, for every merge x merge
// spikes (a level of detail for afar).
MeshPtr SpikeBlockMesh(const Vector3& size, int sides = 6, int merge = 1);
// The solid part of that block's base, in the mesh's space (what it hides from a camera).
engine::Bounds SpikeBaseBox(const Vector3& size);
// Physics obstacles: a plank crate and a hooped barrel standing on its end.
MeshPtr CrateMesh(const Vector3& size);
// The crate's solid box inside its planks, in the mesh's space.
engine::Bounds CrateBody(const Vector3& size);
MeshPtr BarrelMesh(float radius, float height);
MeshPtr DeathTriggerMesh(const Vector3& size);
// A round launch podium, its top at y = height / 2.
MeshPtr LaunchPlatformMesh(float radius, float height);

// The finish target: rings around the vertical axis out to these radii (centre, middle, outer),
// lying on the ground: from y = 0 up to y = kFinishTargetHeight.
inline constexpr std::array<float, 3> kFinishRingRadii = {2.25f, 4.0f, 5.75f};
inline constexpr float kFinishTargetHeight = 0.06f;
MeshPtr FinishTargetMesh(const std::array<float, 3>& radii = kFinishRingRadii);
// Multiplier square `index` (0 is x2): a coloured tile with a white border and a pale panel in the
// middle for its label; `size` wide, its top at y = kMultiplierSquareHeight / 2.
inline constexpr float kMultiplierSquareHeight = 0.12f;
engine::Color MultiplierSquareColor(int index);
MeshPtr MultiplierSquareMesh(int index, float size);
// `count` squares in a row along +z, square 0 centred on the origin, `gap` between them.
MeshPtr MultiplierSquaresMesh(int count, float size, float gap = 0.1f);

// The cannon: a carriage on the ground (y = 0 up) and a barrel whose pivot sits kCannonPivotHeight
// above the ground; the barrel points along +z from its pivot (its back end reaches -length / 4).
inline constexpr float kCannonPivotHeight = 0.95f;
MeshPtr CannonBaseMesh();
MeshPtr CannonBarrelMesh(float length = 2.2f, float radius = 0.32f);
// Base and barrel in one, the barrel level and pointing along +z.
MeshPtr CannonMesh();

}  // namespace content
