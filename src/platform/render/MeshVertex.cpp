#include "platform/render/MeshVertex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

static_assert(sizeof(MeshVertex) == 28, "compared byte for byte: no padding");

std::vector<std::uint32_t> ShareVertices(std::vector<MeshVertex>& vertices) {
    const auto n = static_cast<std::uint32_t>(vertices.size());
    auto compare = [&](std::uint32_t a, std::uint32_t b) { return std::memcmp(&vertices[a], &vertices[b], sizeof(MeshVertex)); };
    // Equal vertices side by side, each run in its old order.
    std::vector<std::uint32_t> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // Each vertex's first equal one, then (in old order, so that one is done first) its new index.
    std::vector<std::uint32_t> index(n);
    for (std::uint32_t r = 0; r < n; ++r)
        index[sorted[r]] = r > 0 && compare(sorted[r], sorted[r - 1]) == 0 ? index[sorted[r - 1]] : sorted[r];
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (index[i] == i) {
            vertices[kept] = vertices[i];
            index[i] = kept++;
        } else {
            index[i] = index[index[i]];
        }
    }
    vertices.resize(kept);
    return index;
}

}  // namespace engine
