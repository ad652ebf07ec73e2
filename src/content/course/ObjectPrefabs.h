#pragma once
// The level objects a course places beside its surfaces: lasers, fans, movers, coins, parachutes,
// drop surfaces and clone portals, placed by position and Euler angles (degrees) and set up by the
// values a level file gives. Their components' own settings are in their Fields().
#include <vector>

#include "platform/engine/GameObject.h"

namespace content {

using engine::Vector3;

// A laser whose beam runs `distance` along the object's +z (turn it with `euler`); `kind` is the
// Laser::Type (0 break, 1 cut, 2 burn, 3 electrocute). A `thick` beam tests a capsule of `radius`.
engine::GameObject& MakeLaser(const Vector3& position, const Vector3& euler, int kind, float distance, bool thick = false,
                              float radius = 1, engine::Transform* parent = nullptr);
// A single fan lying flat whose blades turn at `speed` degrees per second (a look: it blows nothing).
engine::GameObject& MakeFan(const Vector3& position, float radius, float speed = 240, const Vector3& euler = Vector3(0),
                            engine::Transform* parent = nullptr);
// A row of `fans` fans along x, `spacing` apart, each blowing an air column of `height` and `radius`
// straight up with lift `power`.
engine::GameObject& MakeFanTube(const Vector3& position, int fans, float spacing, float height, float radius, float power,
                                float yaw = 0, engine::Transform* parent = nullptr);
// A slab of `size` turning about the vertical axis at `speed` degrees per second.
engine::GameObject& MakeRotatingPlatform(const Vector3& position, const Vector3& size, float speed,
                                         const Vector3& euler = Vector3(0), engine::Transform* parent = nullptr);
// A slab of `size` turning about its own axes at `speed` (degrees per second per axis).
engine::GameObject& MakeSpinningPlatform(const Vector3& position, const Vector3& size, const Vector3& speed,
                                         const Vector3& euler = Vector3(0), engine::Transform* parent = nullptr);
// A pillar whose top slab of `size` twists at `speed` degrees per second.
engine::GameObject& MakeTwistingPlatform(const Vector3& position, const Vector3& size, float speed = 360,
                                         engine::Transform* parent = nullptr);
// One coin (a trigger the player's parts collect), spinning slowly.
engine::GameObject& MakeCoin(const Vector3& position, engine::Transform* parent = nullptr);
// The places of `count` coins from `start` to `end` in a straight row, or along an arc bulging
// `arcHeight` up at its middle.
std::vector<Vector3> CoinLinePoints(const Vector3& start, const Vector3& end, int count, float arcHeight = 0);
// A parachute of `radius` whose trigger under the canopy throws the player up at `force`.
engine::GameObject& MakeParachute(const Vector3& position, float radius, float force, engine::Transform* parent = nullptr);
// A surface of `size` that breaks like ground and drops the player straight down once touched.
engine::GameObject& MakeDropSurface(const Vector3& position, const Vector3& size, const Vector3& euler = Vector3(0),
                                    engine::Transform* parent = nullptr);
// A clone portal ring of `radius` lying flat, labelled "x<count>", making count - 1 clones.
engine::GameObject& MakeClonePortal(const Vector3& position, int count, float radius = 1.6f,
                                    engine::Transform* parent = nullptr);

}  // namespace content
