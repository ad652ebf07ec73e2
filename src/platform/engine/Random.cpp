#include "platform/engine/Random.h"

namespace engine {

std::mt19937& Random::Source() {
    static std::mt19937 source(1);
    return source;
}

void Random::Seed(std::uint32_t seed) { Source().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Source());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Our own mapping so the sequence does not depend on the standard library's distributions.
    double u = static_cast<double>(Source()()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (max - min) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
