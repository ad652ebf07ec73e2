#pragma once
// Shared checks for procedurally built meshes: closed and outward-facing, colours, sizes.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Mesh.h"

namespace looks_test {

using Key = std::tuple<long, long, long>;
inline Key KeyOf(const engine::Vector3& p) {
    auto q = [](float v) { return std::lround(static_cast<double>(v) * 1e4); };
    return {q(p.x), q(p.y), q(p.z)};
}

// Closed and consistently wound: every directed edge (by position) is matched by as many reverse ones.
// With `coveredOpenings`, openings are allowed where the piece covers them itself: every unmatched
// edge lies in one horizontal plane in which the piece has an upward face (spikes standing open on
// their block's top).
inline bool IsClosed(const engine::Mesh& m, std::string& why, bool coveredOpenings = false) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            Key a = KeyOf(m.positions[m.indices[i + static_cast<std::size_t>(k)]]);
            Key b = KeyOf(m.positions[m.indices[i + static_cast<std::size_t>((k + 1) % 3)]]);
            if (a != b) ++edges[{a, b}];
        }
    std::vector<long> openHeights;
    for (auto& [e, n] : edges) {
        auto rev = edges.find({e.second, e.first});
        int back = rev == edges.end() ? 0 : rev->second;
        if (n != back) {
            if (coveredOpenings && std::get<1>(e.first) == std::get<1>(e.second)) {
                openHeights.push_back(std::get<1>(e.first));
                continue;
            }
            why = "an edge is used " + std::to_string(n) + " times one way and " + std::to_string(back) + " the other";
            return false;
        }
    }
    if (openHeights.empty()) return true;
    if (std::any_of(openHeights.begin(), openHeights.end(), [&](long y) { return y != openHeights.front(); })) {
        why = "openings at more than one height";
        return false;
    }
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.positions[m.indices[i]];
        const auto& b = m.positions[m.indices[i + 1]];
        const auto& c = m.positions[m.indices[i + 2]];
        bool inPlane = std::get<1>(KeyOf(a)) == openHeights.front() && std::get<1>(KeyOf(b)) == openHeights.front() &&
                       std::get<1>(KeyOf(c)) == openHeights.front();
        if (inPlane && glm::cross(b - a, c - a).y > 0) return true;
    }
    why = "openings that no upward face of the piece covers";
    return false;
}

// Positive when the faces point out (cross(b - a, c - a) outward).
inline double SignedVolume(const engine::Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.positions[m.indices[i]];
        const auto& b = m.positions[m.indices[i + 1]];
        const auto& c = m.positions[m.indices[i + 2]];
        v += static_cast<double>(glm::dot(a, glm::cross(b, c)));
    }
    return v / 6;
}

// Area-weighted mean vertex colour: what the piece looks like from afar.
inline engine::Vector3 MeanColour(const engine::Mesh& m) {
    engine::Vector3 sum(0);
    float total = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.positions[m.indices[i]];
        const auto& b = m.positions[m.indices[i + 1]];
        const auto& c = m.positions[m.indices[i + 2]];
        float area = 0.5f * glm::length(glm::cross(b - a, c - a));
        const engine::Color& col = m.colors[m.indices[i]];
        sum += engine::Vector3(col.r, col.g, col.b) * area;
        total += area;
    }
    return total > 0 ? sum / total : sum;
}

// Area-weighted share of the surface in each of 4x4x4 colour bins.
struct ColourHistogram {
    double bins[64] = {};
    void Add(const engine::Mesh& m) {
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const auto& a = m.positions[m.indices[i]];
            const auto& b = m.positions[m.indices[i + 1]];
            const auto& c = m.positions[m.indices[i + 2]];
            const engine::Color& col = m.colors[m.indices[i]];
            auto q = [](float v) { return std::min(3, std::max(0, static_cast<int>(v * 4))); };
            bins[q(col.r) * 16 + q(col.g) * 4 + q(col.b)] += 0.5 * glm::length(glm::cross(b - a, c - a));
        }
    }
    void Normalise() {
        double total = 0;
        for (double v : bins) total += v;
        if (total > 0)
            for (double& v : bins) v /= total;
    }
    // 1 for the same colours in the same shares, 0 for no colour in common.
    double Overlap(const ColourHistogram& o) const {
        double s = 0;
        for (int i = 0; i < 64; ++i) s += std::min(bins[i], o.bins[i]);
        return s;
    }
};

}  // namespace looks_test
