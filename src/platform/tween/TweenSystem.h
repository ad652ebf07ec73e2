#pragma once
// Runs the tweens in the engine's animation step (after Update, routines and delayed calls).
// A tween created during a frame takes its first step in the next frame, so a tween of d seconds
// started at game time T writes its end value in the frame whose time reaches T + d.
// Tweens step in the order they were created; a tween whose target (or link) is destroyed stops
// silently. Callbacks may start and kill tweens, their own included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/System.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDriver.h"

namespace engine {

namespace tween_detail {
struct TweenCore;
}

class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The current engine's tween system, added on first use; nullptr when no engine runs.
    static TweenSystem* Find();

    void Animate(float delta, float unscaledDelta) override;

    // Starts a tween of `target` over `duration` seconds; an empty handle if the target is destroyed.
    Tween Start(const Object& target, std::unique_ptr<TweenDriver> driver, float duration, Ease ease = Ease::OutQuad);
    // Kills every tween whose target is `target` (for a GameObject also those of its transform and
    // components); returns how many.
    int Kill(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    std::size_t activeCount() const;

private:
    static bool Matches(const tween_detail::TweenCore& c, const Object& target);
    void Compact();

    std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while stepping: the list is not compacted
};

}  // namespace engine
