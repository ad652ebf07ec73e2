#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenCore.h"

namespace engine {

using tween_detail::TweenCore;

namespace {

// Frame deltas are floats; summed they miss a duration by a few ulps, and a tween must not run a
// frame too long for that.
constexpr double kTimeEpsilon = 1e-5;

long CurrentFrame() { return Engine::Exists() ? Engine::Current().frameCount() : 0; }

// Tween cores (with their shared count) come from the routine frames' free lists, as drivers do.
template <class T>
struct FrameAllocator {
    using value_type = T;
    FrameAllocator() = default;
    template <class U>
    FrameAllocator(const FrameAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(routine_frames::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { routine_frames::Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const FrameAllocator<U>&) const { return true; }
};

void Call(const std::function<void()>& f) {
    if (!f) return;
    auto copy = f;  // the callback may replace or drop itself
    copy();
}

bool Backward(const TweenCore& c, int loop) { return c.loopType == LoopType::Yoyo && loop % 2 == 1; }

void Complete(TweenCore& c) {
    c.finished = true;
    int last = c.loops >= 0 ? c.loops - 1 : c.loop;
    c.driver->Apply(Backward(c, last) ? 0.0f : 1.0f);
    Call(c.onUpdate);
    auto done = std::move(c.onComplete);
    c.onComplete = nullptr;
    if (done) done();
}

void Step(TweenCore& c, double dt) {
    if (!c.started) {
        if (c.delay > dt + kTimeEpsilon) {
            c.delay -= dt;
            return;
        }
        dt = std::max(0.0, dt - c.delay);
        c.delay = 0;
        c.started = true;
        c.driver->Begin(c.relative);
    }
    c.elapsed += dt;
    for (;;) {
        if (c.elapsed + kTimeEpsilon < c.duration) {
            float p = static_cast<float>(c.elapsed / c.duration);
            c.driver->Apply(EaseValue(c.ease, Backward(c, c.loop) ? 1 - p : p));
            Call(c.onUpdate);
            return;
        }
        if (c.loops >= 0 && c.loop + 1 >= c.loops) {
            Complete(c);
            return;
        }
        // The loop is over; the rest of the frame runs into the next one.
        bool endedBackward = Backward(c, c.loop);
        ++c.loop;
        if (c.duration <= kTimeEpsilon) {  // zero-length loops: one per frame, never a spin
            c.elapsed = 0;
            c.driver->Apply(endedBackward ? 0.0f : 1.0f);
            Call(c.onUpdate);
            return;
        }
        c.elapsed -= c.duration;
    }
}

const GameObject* OwnerOf(const Object& target) {
    if (auto* o = dynamic_cast<const GameObject*>(&target)) return o;
    if (auto* t = dynamic_cast<const Transform*>(&target)) return &t->gameObject();
    if (auto* c = dynamic_cast<const Component*>(&target)) return &c->gameObject();
    return nullptr;
}

}  // namespace

namespace tween_detail {

void Kill(TweenCore& c, bool complete) {
    if (c.finished) return;
    if (!complete || !c.Alive()) {
        c.finished = true;
        return;
    }
    if (!c.started) {
        c.started = true;
        c.driver->Begin(c.relative);
    }
    Complete(c);
}

}  // namespace tween_detail

TweenSystem::TweenSystem() { tweens_.reserve(64); }  // a level's busiest moment, so play never grows it

TweenSystem::~TweenSystem() {
    // No callbacks from here: the objects they would touch are being torn down too.
    for (auto& c : tweens_) c->finished = true;
}

TweenSystem* TweenSystem::Find() {
    if (!Engine::Exists()) return nullptr;
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<TweenSystem>()) return s;
    return &e.AddSystem<TweenSystem>();
}

Tween TweenSystem::Start(const Object& target, std::unique_ptr<TweenDriver> driver, float duration, Ease ease) {
    if (!target.IsAlive() || !driver) {
        Log::Debug("Tween not started: its target is destroyed");
        return {};
    }
    auto c = std::allocate_shared<TweenCore>(FrameAllocator<TweenCore>());
    c->id = nextId_++;
    c->target = &target;
    c->targetLife = target.LifeToken();
    c->owner = OwnerOf(target);
    c->driver = std::move(driver);
    c->duration = std::max(0.0f, duration);
    c->ease = ease;
    c->bornFrame = CurrentFrame();
    tweens_.push_back(c);
    return Tween(c);
}

void TweenSystem::Animate(float delta, float unscaledDelta) {
    long frame = CurrentFrame();
    ++depth_;
    std::size_t n = tweens_.size();  // tweens started by callbacks wait for the next frame
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        std::shared_ptr<TweenCore> c = tweens_[i];  // keeps it alive through its callbacks
        if (c->finished) continue;
        if (!c->Alive()) {
            c->finished = true;
            continue;
        }
        if (c->paused || c->bornFrame >= frame) continue;
        Step(*c, c->unscaled ? unscaledDelta : delta);
    }
    --depth_;
    Compact();
}

void TweenSystem::Compact() {
    if (depth_ > 0) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& c) { return !c->Running(); }),
                  tweens_.end());
}

bool TweenSystem::Matches(const TweenCore& c, const Object& target) {
    if (c.target == &target) return true;
    auto* o = dynamic_cast<const GameObject*>(&target);
    return o && c.owner == o;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    auto list = tweens_;  // completing runs callbacks, which may start tweens
    int killed = 0;
    for (auto& c : list) {
        if (!c->Running() || !Matches(*c, target)) continue;
        tween_detail::Kill(*c, complete);
        ++killed;
    }
    Compact();
    return killed;
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (auto& c : tweens_)
        if (c->Running() && Matches(*c, target)) return true;
    return false;
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& c) { return c->Running(); }));
}

}  // namespace engine
