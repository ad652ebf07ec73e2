/*
 * Supplies the drivers behind the transform tweens and hands them to the running engine's
 * TweenSystem. A driver reads its start value in Begin and writes a blend of start and end in
 * Apply, so Begin has to run before the first Apply. Each driver keeps a plain reference to its
 * Transform, and Run passes that same Transform as the tween's target, which ties the tween's life
 * to it. The public functions choose a driver, a space (local or world) and an ease.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace engine {

namespace {

class PositionDriver : public TweenDriver {
public:
    PositionDriver(Transform& t, const Vector3& end, bool local) : t_(t), end_(end), local_(local) {}
    void Begin(bool relative) override {
        start_ = local_ ? t_.localPosition() : t_.position();
        // Until Begin runs, a relative tween's end_ holds the offset: a start of (1, 0, 0) and an
        // offset of (2, 0, 0) make the end (3, 0, 0). A second Begin would add the start again.
        if (relative) end_ = start_ + end_;
    }
    void Apply(float f) override {
        Vector3 v = TweenMix(start_, end_, f);
        local_ ? t_.SetLocalPosition(v) : t_.SetPosition(v);
    }

private:
    Transform& t_;
    Vector3 start_{0}, end_;
    bool local_;
};

class ScaleDriver : public TweenDriver {
public:
    ScaleDriver(Transform& t, const Vector3& end) : t_(t), end_(end) {}
    void Begin(bool relative) override {
        start_ = t_.localScale();
        // Relative scaling adds and does not multiply: a start of 2 with a value of 1 ends at 3.
        if (relative) end_ = start_ + end_;
    }
    void Apply(float f) override { t_.SetLocalScale(TweenMix(start_, end_, f)); }

private:
    Transform& t_;
    Vector3 start_{1}, end_;
};

// Turns a transform in one of several ways chosen by Kind. Beyond360 blends Euler angles as plain
// numbers; the other kinds work out an end quaternion in Begin and land on it exactly at f = 1.
class RotationDriver : public TweenDriver {
public:
    enum class Kind { Quaternion, Fast, Beyond360, LocalAxisAdd, LookAt };

    RotationDriver(Transform& t, bool local, Kind kind, const Vector3& v, const engine::Quaternion& q = math::Identity(),
                   const Vector3& up = math::kUp)
        : t_(t), local_(local), kind_(kind), v_(v), q_(q), up_(up) {}

    void Begin(bool relative) override {
        startQ_ = Get();
        Vector3 startE = local_ ? t_.localEulerAngles() : t_.eulerAngles();
        switch (kind_) {
            // Multiplying on the right applies q_ about the object's own axes.
            case Kind::Quaternion: endQ_ = relative ? startQ_ * q_ : q_; break;
            // The sum becomes a quaternion, so whole turns drop out: a start of 350 degrees about
            // y plus 30 gives 380, the same orientation as 20, and slerp covers the 30 degrees
            // between.
            case Kind::Fast: endQ_ = math::Euler(relative ? startE + v_ : v_); break;
            case Kind::Beyond360:
                // The angles stay numbers here, so going from 0 to 720 passes 360 at f = 0.5
                // instead of collapsing to no turn.
                startE_ = startE;
                endE_ = relative ? startE + v_ : v_;
                break;
            // Adds to the start rotation whether or not the tween is relative.
            case Kind::LocalAxisAdd: endQ_ = startQ_ * math::Euler(v_); break;
            case Kind::LookAt: {
                Vector3 d = v_ - t_.position();
                // A point at the object's own position gives no direction to look in, so the
                // rotation then stays as it was.
                endQ_ = math::SqrMagnitude(d) > 1e-12f ? math::LookRotation(d, up_) : startQ_;
                break;
            }
        }
    }

    void Apply(float f) override {
        // Writes back the quaternion read in Begin, not one rebuilt from Euler angles, which could
        // differ by rounding.
        if (f == 0.0f) return Set(startQ_);
        switch (kind_) {
            case Kind::Beyond360: {
                Vector3 e = TweenMix(startE_, endE_, f);
                local_ ? t_.SetLocalEulerAngles(e) : t_.SetEulerAngles(e);
                return;
            }
            // With v_ = (0, 720, 0) this gives half a turn at f = 0.25 and a full one at 0.5. A
            // slerp would show nothing, because startQ_ and endQ_ are then the same orientation.
            case Kind::LocalAxisAdd:
                // Angle by angle, so turns beyond 180 degrees are not taken the short way.
                return Set(f == 1.0f ? endQ_ : startQ_ * math::Euler(v_ * f));
            default: return Set(f == 1.0f ? endQ_ : glm::slerp(startQ_, endQ_, f));
        }
    }

private:
    engine::Quaternion Get() const { return local_ ? t_.localRotation() : t_.rotation(); }
    void Set(const engine::Quaternion& q) { local_ ? t_.SetLocalRotation(q) : t_.SetRotation(q); }

    Transform& t_;
    bool local_;
    Kind kind_;
    // Euler angles in degrees, except for LookAt, where it is the world point, and Quaternion,
    // which reads q_ instead.
    Vector3 v_;
    engine::Quaternion q_;
    Vector3 up_;
    engine::Quaternion startQ_ = math::Identity(), endQ_ = math::Identity();
    Vector3 startE_{0}, endE_{0};
};

// Shakes along a path of offsets drawn once in Begin; Apply only walks that path, so the shape
// does not depend on the frame rate.
class ShakeDriver : public TweenDriver {
public:
    ShakeDriver(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool snapping,
                bool fadeOut)
        : t_(t), duration_(duration), strength_(strength), vibrato_(vibrato),
          randomness_(math::Clamp(randomness, 0, 180)), snapping_(snapping), fadeOut_(fadeOut) {}

    void Begin(bool) override {
        start_ = t_.localPosition();
        // Vibrato 10 over 0.5 seconds gives 5 segments and 6 offsets. The first and last offsets
        // stay zero, and the minimum of two segments leaves at least one real shake between them.
        int segments = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato_) * duration_)));
        offsets_.assign(static_cast<std::size_t>(segments) + 1, Vector3(0));
        Vector3 dir = RandomDirection();
        for (int i = 1; i < segments; ++i) {
            // Each shake goes roughly opposite to the one before, turned by a random angle; with
            // randomness_ 0 they all stay on one line.
            if (i > 1) dir = Turned(-dir);
            // With 5 segments the sizes fall 0.8, 0.6, 0.4, 0.2.
            float size = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
            offsets_[static_cast<std::size_t>(i)] = dir * strength_ * size;
        }
    }

    void Apply(float f) override {
        // Both ends write start_ itself, unrounded even when snapping. The test also guards the
        // lookup below: at f = 1, i would be the last index and i + 1 past the end.
        if (f <= 0.0f || f >= 1.0f || offsets_.size() < 2) return t_.SetLocalPosition(start_);
        float x = f * static_cast<float>(offsets_.size() - 1);
        // With 6 offsets, f = 0.5 gives x = 2.5, so the position lies halfway between offsets 2
        // and 3.
        auto i = static_cast<std::size_t>(x);
        Vector3 p = start_ + TweenMix(offsets_[i], offsets_[i + 1], x - static_cast<float>(i));
        // Rounds the resulting position, not the offset, so a start of 0.4 still lands on whole
        // units.
        if (snapping_) p = glm::round(p);
        t_.SetLocalPosition(p);
    }

private:
    static Vector3 RandomDirection() {
        // An even z and an even angle around it spread directions evenly over the sphere. The max
        // below keeps rounding from putting a negative number under the root.
        float z = Random::Range(-1.0f, 1.0f);
        float a = Random::Range(0.0f, 2 * math::kPi);
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return {r * std::cos(a), r * std::sin(a), z};
    }
    // `d` turned by up to `randomness_` degrees about a random axis across it.
    Vector3 Turned(const Vector3& d) const {
        Vector3 axis = glm::cross(d, RandomDirection());
        // A random direction almost parallel to d leaves no usable axis, so d is kept unturned.
        if (math::SqrMagnitude(axis) < 1e-8f) return d;
        return math::AngleAxis(Random::Range(0.0f, randomness_), axis) * d;
    }

    Transform& t_;
    float duration_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_, fadeOut_;
    Vector3 start_{0};
    std::vector<Vector3> offsets_;
};

// Common path of the transform tweens. Without an engine the driver is dropped and the caller gets
// an empty handle.
Tween Run(Transform& t, std::unique_ptr<TweenDriver> driver, float duration, Ease ease = Ease::OutQuad) {
    TweenSystem* s = TweenSystem::Find();
    if (!s) {
        Log::Debug("Tween not started: no engine is running");
        return {};
    }
    return s->Start(t, std::move(driver), duration, ease);
}

RotationDriver::Kind EulerKind(RotateMode mode) {
    switch (mode) {
        case RotateMode::FastBeyond360: return RotationDriver::Kind::Beyond360;
        case RotateMode::LocalAxisAdd: return RotationDriver::Kind::LocalAxisAdd;
        default: return RotationDriver::Kind::Fast;
    }
}

}  // namespace

// Lets the To template in the header log this case without including the log there.
Tween Tweens::NoEngine() {
    Log::Debug("Tween not started: no engine is running");
    return {};
}

Tween Tweens::Move(Transform& t, const Vector3& end, float duration) {
    return Run(t, std::make_unique<PositionDriver>(t, end, false), duration);
}

Tween Tweens::LocalMove(Transform& t, const Vector3& end, float duration) {
    return Run(t, std::make_unique<PositionDriver>(t, end, true), duration);
}

Tween Tweens::Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Run(t, std::make_unique<RotationDriver>(t, false, EulerKind(mode), endEuler), duration);
}

Tween Tweens::LocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Run(t, std::make_unique<RotationDriver>(t, true, EulerKind(mode), endEuler), duration);
}

// The zero vector fills the Euler parameter, which this kind does not read.
Tween Tweens::RotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return Run(t, std::make_unique<RotationDriver>(t, false, RotationDriver::Kind::Quaternion, Vector3(0), end),
               duration);
}

Tween Tweens::LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return Run(t, std::make_unique<RotationDriver>(t, true, RotationDriver::Kind::Quaternion, Vector3(0), end),
               duration);
}

Tween Tweens::LookAt(Transform& t, const Vector3& worldPoint, float duration, const Vector3& up) {
    return Run(t,
               std::make_unique<RotationDriver>(t, false, RotationDriver::Kind::LookAt, worldPoint, math::Identity(), up),
               duration);
}

Tween Tweens::Scale(Transform& t, const Vector3& end, float duration) {
    return Run(t, std::make_unique<ScaleDriver>(t, end), duration);
}

Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end), duration); }

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}

// Linear easing keeps the shakes evenly spaced in time; the default ease would crowd them towards
// the start.
Tween Tweens::ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return Run(t, std::make_unique<ShakeDriver>(t, duration, strength, vibrato, randomness, snapping, fadeOut),
               duration, Ease::Linear);
}

// Asks GetSystem and not TweenSystem::Find, which would add the system on first use. No engine or
// no system means nothing to kill, hence 0.
int Tweens::Kill(const Object& target, bool complete) {
    TweenSystem* s = Engine::Exists() ? Engine::Current().GetSystem<TweenSystem>() : nullptr;
    return s ? s->Kill(target, complete) : 0;
}

bool Tweens::IsTweening(const Object& target) {
    TweenSystem* s = Engine::Exists() ? Engine::Current().GetSystem<TweenSystem>() : nullptr;
    return s && s->IsTweening(target);
}

}  // namespace engine
