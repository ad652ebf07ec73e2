#pragma once
// A tween of any value reached through a getter and a setter (an image's fill amount, a volume, a
// colour). The UI layer wraps it as its fill tween.
#include <functional>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/tween/TweenDriver.h"

namespace engine {

// a * (1 - t) + b * t gives a and b exactly at t = 0 and t = 1, which a + (b - a) * t does not.
inline float TweenMix(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vector2 TweenMix(const Vector2& a, const Vector2& b, float t) { return a * (1 - t) + b * t; }
inline Vector3 TweenMix(const Vector3& a, const Vector3& b, float t) { return a * (1 - t) + b * t; }
inline Vector4 TweenMix(const Vector4& a, const Vector4& b, float t) { return a * (1 - t) + b * t; }
inline Color TweenMix(const Color& a, const Color& b, float t) {
    return {TweenMix(a.r, b.r, t), TweenMix(a.g, b.g, t), TweenMix(a.b, b.b, t), TweenMix(a.a, b.a, t)};
}

inline float TweenAdd(float a, float b) { return a + b; }
inline Vector2 TweenAdd(const Vector2& a, const Vector2& b) { return a + b; }
inline Vector3 TweenAdd(const Vector3& a, const Vector3& b) { return a + b; }
inline Vector4 TweenAdd(const Vector4& a, const Vector4& b) { return a + b; }
inline Color TweenAdd(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <class T>
class ValueTweenDriver : public TweenDriver {
public:
    ValueTweenDriver(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    void Begin(bool relative) override {
        start_ = get_ ? get_() : T{};
        if (relative) end_ = TweenAdd(start_, end_);
    }
    void Apply(float t) override {
        if (set_) set_(TweenMix(start_, end_, t));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

}  // namespace engine
