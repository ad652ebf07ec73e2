#pragma once
// The tweens game code starts: move, local move, rotate, local rotate, look-at, scale, position shake
// and a generic value tween bound to a target (the UI's fill tween is built on it). Each returns a
// Tween handle to chain settings on; each dies with its target. Times are scaled unless SetUpdate(true).
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTweenDriver.h"

namespace engine {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // Euler angles interpolated as numbers: (0, 720, 0) turns twice
    LocalAxisAdd,   // adds the given Euler rotation about the object's own axes (always relative)
};

class Tweens {
public:
    static Tween Move(Transform& t, const Vector3& end, float duration);
    static Tween LocalMove(Transform& t, const Vector3& end, float duration);
    // Euler angles in degrees. Relative (SetRelative): the end angles are added to the start angles.
    static Tween Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const Vector3& endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Relative: the end rotation is start * end (turned about the object's own axes).
    static Tween RotateQuaternion(Transform& t, const Quaternion& end, float duration);
    static Tween LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration);
    // Turns the object until its forward points at `worldPoint` (as seen when the tween starts).
    static Tween LookAt(Transform& t, const Vector3& worldPoint, float duration, const Vector3& up = math::kUp);
    static Tween Scale(Transform& t, const Vector3& end, float duration);  // local scale
    static Tween Scale(Transform& t, float end, float duration);
    // Shakes the local position around where it was and puts it back exactly at the end.
    // vibrato: shakes per second; randomness: 0 (back and forth on one line) to 180 degrees between
    // one shake's direction and the reverse of the previous one; fadeOut: shakes shrink to nothing.
    // Directions come from engine::Random, so a seeded run repeats its shakes.
    static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);

    // Any value of `target` reached through get and set (T: float, Vector2/3/4, Color). get and set
    // run only while `target` is alive.
    template <class T>
    static Tween To(const Object& target, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
        TweenSystem* s = TweenSystem::Find();
        if (!s) return NoEngine();
        return s->Start(target, std::make_unique<ValueTweenDriver<T>>(std::move(get), std::move(set), end), duration);
    }

    // Kills every tween of `target` (an object: also those of its transform and components).
    static int Kill(const Object& target, bool complete = false);
    static bool IsTweening(const Object& target);

private:
    static Tween NoEngine();
};

}  // namespace engine
