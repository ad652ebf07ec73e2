#pragma once
// A developer scene: a dressed player dropped down a column of every surface (glass, a saw ring, a
// wooden ring, a punching pad, spikes, a crate, a ramp, the ground), logging what happens frame by frame.
namespace content {

void BuildDropTestScene();

}  // namespace content
