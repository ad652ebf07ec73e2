#pragma once
// A pose clip made in code: keyframed local rotations (and optionally positions) of the transforms
// below an animated root, addressed by child path ("Hips/Spine/Head").
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Transform;

struct AnimationClip {
    struct Key {
        float time = 0;
        Quaternion rotation = math::Identity();
    };
    struct Track {
        std::string path;  // relative to the animator's object; "" is the object itself
        std::vector<Key> keys;  // sorted by time
        std::vector<std::pair<float, Vector3>> positions;  // optional, sorted by time
    };

    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<Track> tracks;

    // Adds a rotation key in Euler degrees; keeps each track's keys sorted.
    AnimationClip& Rotate(const std::string& path, float time, const Vector3& eulerDegrees);
    AnimationClip& Move(const std::string& path, float time, const Vector3& localPosition);

    Quaternion SampleRotation(const Track& track, float time) const;
    bool SamplePosition(const Track& track, float time, Vector3& out) const;
    float WrapTime(float time) const;
};

}  // namespace engine
