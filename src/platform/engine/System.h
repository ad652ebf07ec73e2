#pragma once
// A platform service that takes part in the frame: input, physics, animation, rendering.
// The engine calls the hooks in frame order; each system overrides the ones it needs.

namespace engine {

class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}                         // input
    virtual void PhysicsStep(float fixedDelta) { (void)fixedDelta; }
    virtual void AfterPhysicsStep() {}                   // collision and trigger callbacks
    virtual void Animate(float delta, float unscaledDelta) { (void)delta, (void)unscaledDelta; }  // animators, tweens
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneUnloaded() {}
};

}  // namespace engine
