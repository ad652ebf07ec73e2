#include "platform/engine/Random.h"

namespace engine {

std::mt19937& Random::Source() {
    static std::mt19937 source(1);
    return source;
}

void Random::Seed(std::uint32_t seed) { Source().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Our own mapping (not the standard distributions), so every platform draws the same numbers.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint64_t r = Source()();
    return static_cast<int>(min + static_cast<std::int64_t>((r * span) >> 32));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Our own mapping so the sequence does not depend on the standard library's distributions.
    double u = static_cast<double>(Source()()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (max - min) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
