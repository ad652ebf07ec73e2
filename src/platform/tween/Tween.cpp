/*
 * Forwards settings and controls from a handle to the shared tween core. Each method locks the
 * weak pointer first, so an expired handle is harmless and setters still return themselves for
 * chaining.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/TweenCore.h"

namespace engine {

using tween_detail::TweenCore;

Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = core_.lock(); c && !c->started) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) {
        // Any negative count becomes -1 (forever) and 0 becomes 1, so a tween runs at least once.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto c = core_.lock()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = core_.lock(); c && !c->started) c->relative = relative;
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (auto c = core_.lock()) {
        c->linkLife = object.LifeToken();
        // An empty life token also reads as expired, so this flag tells a dead link from none.
        c->linked = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    // A core is marked finished before its completion callback runs, so a callback set from inside
    // it is ignored.
    if (auto c = core_.lock(); c && !c->finished) c->onComplete = std::move(call);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (auto c = core_.lock(); c && !c->finished) c->onUpdate = std::move(call);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto c = core_.lock()) tween_detail::Kill(*c, complete);
}

void Tween::Pause() {
    if (auto c = core_.lock()) c->paused = true;
}

void Tween::Play() {
    if (auto c = core_.lock()) c->paused = false;
}

bool Tween::IsActive() const {
    auto c = core_.lock();
    // A finished core can outlive its end until the system drops it, so locking alone proves
    // nothing.
    return c && c->Running();
}

bool Tween::IsPlaying() const {
    auto c = core_.lock();
    return c && c->Running() && !c->paused;
}

}  // namespace engine
