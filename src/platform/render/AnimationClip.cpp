/*
 * Builds tracks of timed keys, one per path, and samples them by binary search and interpolation
 * between the two neighbouring keys. Rotate and Move insert in time order, which the searches
 * depend on. The samplers do not wrap time themselves, so a caller passes it through WrapTime
 * first.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

static AnimationClip::Track& TrackFor(std::vector<AnimationClip::Track>& tracks, const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    // The returned reference points into the vector and holds only until another track is added.
    tracks.push_back({path, {}, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::Rotate(const std::string& path, float time, const Vector3& euler) {
    auto& keys = TrackFor(tracks, path).keys;
    Key k{time, math::Euler(euler)};
    // upper_bound places a key after existing ones of equal time, so insertion order is kept among
    // duplicates.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), k, [](const Key& a, const Key& b) { return a.time < b.time; }), k);
    return *this;
}

AnimationClip& AnimationClip::Move(const std::string& path, float time, const Vector3& p) {
    auto& list = TrackFor(tracks, path).positions;
    std::pair<float, Vector3> k{time, p};
    list.insert(std::upper_bound(list.begin(), list.end(), k, [](auto& a, auto& b) { return a.first < b.first; }), k);
    return *this;
}

float AnimationClip::WrapTime(float time) const {
    // Returning early keeps fmod from dividing by zero, which would give NaN.
    if (length <= 0) return 0;
    if (!loop) return std::clamp(time, 0.0f, length);
    float t = std::fmod(time, length);
    // fmod keeps the sign of its input: -0.25 in a clip of length 1 stays -0.25 and becomes 0.75
    // here.
    return t < 0 ? t + length : t;
}

Quaternion AnimationClip::SampleRotation(const Track& track, float time) const {
    const auto& keys = track.keys;
    if (keys.empty()) return math::Identity();
    if (time <= keys.front().time) return keys.front().rotation;
    if (time >= keys.back().time) {
        // A looping clip blends its last key back into its first.
        if (!loop || keys.size() == 1 || length <= keys.back().time) return keys.back().rotation;
        // With keys at 0 and 0.8 in a clip of length 1, the span is 0.2 and time 0.9 blends
        // halfway.
        float span = length - keys.back().time + keys.front().time;
        float u = span > 0 ? (time - keys.back().time) / span : 0;
        return glm::slerp(keys.back().rotation, keys.front().rotation, u);
    }
    // The early returns leave time strictly between the first and last keys, so next is a real key
    // and has one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    float u = (time - prev->time) / std::max(1e-6f, next->time - prev->time);
    return glm::slerp(prev->rotation, next->rotation, u);
}

// Returns false and leaves out untouched when the track has no positions. Past the last key the
// position holds, even in a looping clip.
bool AnimationClip::SamplePosition(const Track& track, float time, Vector3& out) const {
    const auto& list = track.positions;
    if (list.empty()) return false;
    if (time <= list.front().first) { out = list.front().second; return true; }
    if (time >= list.back().first) { out = list.back().second; return true; }
    auto next = std::upper_bound(list.begin(), list.end(), time, [](float t, auto& k) { return t < k.first; });
    auto prev = next - 1;
    float u = (time - prev->first) / std::max(1e-6f, next->first - prev->first);
    out = glm::mix(prev->second, next->second, u);
    return true;
}

}  // namespace engine
