#pragma once
// The finish zone and the cannon beside it, as prefabs. The zone is centred on the world's
// vertical axis at the finish height: the target of three rings (radii 2.25, 4 and 5.75) that
// flash when landed in, the arrival trigger, a kerb that keeps a landing body on the target until
// the cannon is loaded, the multiplier squares along +z beyond the cannon (their triggers listen
// once the cannon is loaded), their particle groups, the rain and the floor under it all.
// The cannon stands at +z just outside the outer ring and shoots steeply up along +z, so that
// each strength of the cannon panel's table lands on its own square.
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/GameObject.h"

namespace game {
class Cannon;
class FinishPoint;
}  // namespace game

namespace content {

// Where the squares start and end, measured along +z from the muzzle; square i spans
// kSquareEdges[i] to kSquareEdges[i + 1].
inline constexpr float kSquareEdges[] = {3, 11, 20, 30, 42, 56};
inline constexpr int kSquareCount = 5;
inline constexpr float kSquareWidth = 12;
// Elevation of the barrel above the horizon, degrees.
inline constexpr float kCannonElevation = 84;
inline constexpr float kCannonDistance = 8.5f;  // from the vertical axis along +z

game::FinishPoint& BuildFinishZone(float height, engine::Transform* parent = nullptr);

struct CannonRig {
    game::Cannon* cannon = nullptr;
    engine::VirtualCamera* viewCamera = nullptr;
    engine::VirtualCamera* shotCamera = nullptr;
};
CannonRig BuildCannon(float height, engine::Transform* parent = nullptr);

}  // namespace content
