#pragma once
// The state of one running tween, shared by the tween system (which owns it) and Tween handles
// (which only observe it). Internal to the tween layer.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenDriver.h"

namespace engine::tween_detail {

struct TweenCore {
    std::uint64_t id = 0;
    const Object* target = nullptr;
    std::weak_ptr<char> targetLife;
    const GameObject* owner = nullptr;  // the target's object, so killing an object kills its tweens
    std::weak_ptr<char> linkLife;       // a second object the tween dies with (SetLink)
    bool linked = false;
    std::unique_ptr<TweenDriver> driver;

    double duration = 0;
    double delay = 0;  // what is left of it
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false, relative = false, paused = false;
    std::function<void()> onComplete, onUpdate;

    double elapsed = 0;  // in the current loop
    int loop = 0;
    bool started = false, finished = false;
    long bornFrame = 0;

    bool Alive() const { return !targetLife.expired() && (!linked || !linkLife.expired()); }
    bool Running() const { return !finished && Alive(); }
};

// Ends a tween; with `complete` it first jumps to its final value and calls its callbacks.
void Kill(TweenCore& core, bool complete);

}  // namespace engine::tween_detail
