#pragma once
// A handle to a running tween, returned by value by the Tweens functions; the settings chain:
//   Tweens::Move(t, end, 0.5f).SetEase(Ease::InSine).SetDelay(0.2f).OnComplete([] { ... });
// Settings that shape the start (delay, relative) apply only until the tween has started, that is
// within the frame that created it. A handle of a finished or killed tween does nothing.
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

namespace tween_detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);                // default OutQuad (Linear for shakes)
    Tween& SetDelay(float seconds);           // before the start value is read
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 repeats forever
    Tween& SetUpdate(bool unscaledTime);      // true: runs on unscaled time, through slow motion and pauses
    Tween& SetRelative(bool relative = true); // the end value is an offset from the start value
    Tween& SetLink(const Object& object);     // also dies (silently) with `object`, e.g. the component that owns the callbacks
    Tween& OnComplete(std::function<void()> call);  // once, after the final value is written
    Tween& OnUpdate(std::function<void()> call);    // after every written value, the final one included

    // Stops the tween. With `complete` it first jumps to its final value and runs OnUpdate and
    // OnComplete; without, it stays where it is and no callback runs.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool IsActive() const;   // not finished, not killed, target alive
    bool IsPlaying() const;  // active and not paused

private:
    friend class TweenSystem;
    explicit Tween(std::weak_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
    std::weak_ptr<tween_detail::TweenCore> core_;
};

}  // namespace engine
