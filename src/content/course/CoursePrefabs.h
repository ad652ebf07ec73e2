#pragma once
// The surfaces and obstacles a course is built from, placed by position and Euler angles (degrees)
// and sized by the values a level file sets. Each carries the surface marker its body-part reaction
// needs; the components' own settings (saw speed, spike travel, ...) are in their Fields().
#include "platform/engine/GameObject.h"

namespace content {

using engine::Vector3;

// Plain ground that breaks parts hitting it hard: a box collider of `size`, centred on `position`.
engine::GameObject& MakeGroundSlab(const Vector3& position, const Vector3& size, const Vector3& euler = Vector3(0),
                                   engine::Transform* parent = nullptr);
// A slope rising from its -z edge to `size.y` at +z (a triangle-mesh collider).
engine::GameObject& MakeRamp(const Vector3& position, const Vector3& size, const Vector3& euler = Vector3(0),
                             engine::Transform* parent = nullptr);
// A flat ring frame of `radius` with `blades` spinning saw blades across its opening; the blades cut.
engine::GameObject& MakeSawRing(const Vector3& position, float radius, int blades = 3, float rotationSpeed = 720,
                                const Vector3& euler = Vector3(0), engine::Transform* parent = nullptr);
// A glass pane of `size` that shatters into `shards` shards at the first touch, with `looseBlocks`
// glass blocks on top that every touch pushes away.
engine::GameObject& MakeGlassStructure(const Vector3& position, const Vector3& size, int looseBlocks = 4,
                                       int shards = 12, const Vector3& euler = Vector3(0),
                                       engine::Transform* parent = nullptr);
// A wooden ring lying flat that bursts into `shards` planks at the first touch.
engine::GameObject& MakeWoodRing(const Vector3& position, float radius, int shards = 10,
                                 const Vector3& euler = Vector3(0), engine::Transform* parent = nullptr);
// A spike block of `size` whose spikes pop up by `travel` when anything hits it; it breaks like ground.
engine::GameObject& MakeSpikeBlock(const Vector3& position, const Vector3& size, float travel = 0.35f,
                                   const Vector3& euler = Vector3(0), engine::Transform* parent = nullptr);
// A crate (or a barrel) held still until the first hit, then moved by physics; it breaks like ground.
engine::GameObject& MakePhysicObstacle(const Vector3& position, const Vector3& size, bool barrel = false,
                                       float mass = 20, const Vector3& euler = Vector3(0),
                                       engine::Transform* parent = nullptr);
// A trigger volume that kills the player; its marker mesh is hidden unless `visible`.
engine::GameObject& MakeDeathTrigger(const Vector3& position, const Vector3& size, bool visible = false,
                                     engine::Transform* parent = nullptr);
// A cushion that catches a falling body without breaking anything.
engine::GameObject& MakeSoftLanding(const Vector3& position, const Vector3& size, engine::Transform* parent = nullptr);
// A punching pad: parts hitting it break and are thrown up at `force`.
engine::GameObject& MakeFistPad(const Vector3& position, const Vector3& size, float force = 10,
                                const Vector3& euler = Vector3(0), engine::Transform* parent = nullptr);

}  // namespace content
