#pragma once
// The one seedable random source of the game; a run with the same seed repeats itself.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // Whole number in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Real number in [min, max].
    static float Range(float min, float max);
    static float Value();  // [0, 1]

    // The source as it stands, and putting it back: what is made ahead of need draws aside, so the
    // draws after it come out as they would have without it.
    using State = std::mt19937;
    static State Save() { return Source(); }
    static void Restore(const State& state) { Source() = state; }

private:
    static std::mt19937& Source();
};

}  // namespace engine
