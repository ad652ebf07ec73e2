#pragma once
// A developer scene: a player dropped through one of each level object in turn (coins, a clone portal,
// lasers of every kind, a parachute, a fan tube, a drop surface, a piece that hides out of
// view), printing one JSON line per effect seen; the run ends with exit code 0 once every object
// has acted, 1 when one has not after a minute and a half.
namespace content {

void BuildObjectsTestScene();

}  // namespace content
