#include "platform/render/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kNearest = 1e-3f;  // view depth below which a point counts as behind the camera

// The box's eight corners through `m`: clip space.
std::array<Vector4, 8> Corners(const Matrix4& m, const Bounds& b) {
    std::array<Vector4, 8> out;
    for (int i = 0; i < 8; ++i) {
        Vector3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out[static_cast<std::size_t>(i)] = m * Vector4(b.center + b.extents * s, 1);
    }
    return out;
}

float Cross(const Vector2& a, const Vector2& b, const Vector2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

void OcclusionGrid::Begin(const Matrix4& viewProj) {
    viewProj_ = viewProj;
    depth_.fill(std::numeric_limits<float>::infinity());
    any_ = false;
}

void OcclusionGrid::AddBox(const Matrix4& model, const Bounds& box) {
    const std::array<Vector4, 8> c = Corners(viewProj_ * model, box);
    Vector2 p[8];
    for (std::size_t i = 0; i < 8; ++i) {
        if (!(c[i].w > kNearest)) return;
        p[i] = Vector2(c[i]) / c[i].w;
    }
    // The six faces, each a loop of corners (bits: x 1, y 2, z 4). A flat face in front of the camera
    // projects to a convex quad: a cell is covered when its four corners are inside it (whole faces,
    // not their two triangles, or the cells along the diagonal would count for neither). Row by row:
    // the quad spans one x interval along each horizontal cell edge, and a cell is inside when its
    // lower and upper edges both lie within theirs.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        const Vector2 q[4] = {p[f[0]], p[f[1]], p[f[2]], p[f[3]]};
        const float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
        if (std::fabs(area) < 1e-9f) continue;  // seen edge on
        // Every point of a flat face is at most as deep as its deepest corner.
        float farthest = 0, y0 = 1e9f, y1 = -1e9f;
        for (int k = 0; k < 4; ++k) {
            farthest = std::max(farthest, c[static_cast<std::size_t>(f[k])].w);
            y0 = std::min(y0, q[k].y), y1 = std::max(y1, q[k].y);
        }
        // The quad's x interval along the line at height y (empty: lo > hi), a hair inside for rounding.
        auto across = [&q](float y, float& lo, float& hi) {
            lo = 1e9f, hi = -1e9f;
            for (int e = 0; e < 4; ++e) {
                const Vector2 a = q[e], b = q[(e + 1) % 4];
                if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
                if (a.y == b.y) {
                    lo = std::min(lo, std::min(a.x, b.x)), hi = std::max(hi, std::max(a.x, b.x));
                    continue;
                }
                const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                lo = std::min(lo, x), hi = std::max(hi, x);
            }
            lo += 1e-6f, hi -= 1e-6f;
        };
        const float cols = static_cast<float>(kColumns), rows = static_cast<float>(kRows);
        // Rows whose lower and upper edges both cross the quad.
        const int j0 = std::max(0, static_cast<int>(std::ceil((y0 + 1) * 0.5f * rows)));
        const int j1 = std::min(kRows, static_cast<int>(std::floor((y1 + 1) * 0.5f * rows))) - 1;
        float lo = 0, hi = 0;
        if (j0 <= j1) across(-1 + 2.0f * static_cast<float>(j0) / rows, lo, hi);
        for (int j = j0; j <= j1; ++j) {
            float upperLo = 0, upperHi = 0;
            across(-1 + 2.0f * static_cast<float>(j + 1) / rows, upperLo, upperHi);
            const float from = std::max(lo, upperLo), to = std::min(hi, upperHi);
            lo = upperLo, hi = upperHi;
            if (from > to) continue;
            const int i0 = std::max(0, static_cast<int>(std::ceil((from + 1) * 0.5f * cols)));
            const int i1 = std::min(kColumns, static_cast<int>(std::floor((to + 1) * 0.5f * cols)));
            for (int i = i0; i < i1; ++i) {
                float& cell = depth_[static_cast<std::size_t>(j * kColumns + i)];
                if (cell > farthest) {
                    cell = farthest;
                    any_ = true;
                }
            }
        }
    }
}

bool OcclusionGrid::Hides(const Bounds& world) const {
    if (!any_) return false;
    const std::array<Vector4, 8> c = Corners(viewProj_, world);
    float nearest = std::numeric_limits<float>::infinity();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vector4& v : c) {
        if (!(v.w > kNearest)) return false;
        nearest = std::min(nearest, v.w);
        x0 = std::min(x0, v.x / v.w), x1 = std::max(x1, v.x / v.w);
        y0 = std::min(y0, v.y / v.w), y1 = std::max(y1, v.y / v.w);
    }
    // Off the screen nothing is drawn anyway: only the cells it covers on it count.
    const int i0 = std::max(0, static_cast<int>(std::floor((x0 + 1) * 0.5f * kColumns)));
    const int i1 = std::min(kColumns - 1, static_cast<int>(std::floor((x1 + 1) * 0.5f * kColumns)));
    const int j0 = std::max(0, static_cast<int>(std::floor((y0 + 1) * 0.5f * kRows)));
    const int j1 = std::min(kRows - 1, static_cast<int>(std::floor((y1 + 1) * 0.5f * kRows)));
    if (i0 > i1 || j0 > j1) return false;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (!(depth_[static_cast<std::size_t>(j * kColumns + i)] < nearest)) return false;
    return true;
}

void OcclusionGrid::Uncovered(int width, int height, int tile, float farthest, int most, std::vector<Rect>& out) const {
    out.clear();
    if (width <= 0 || height <= 0 || tile <= 0) return;
    if (!any_) {
        out.push_back({0, 0, static_cast<float>(width), static_cast<float>(height)});
        return;
    }
    // The cells a pixel span [p0, p1) overlaps along an axis of `cells` over `size` pixels.
    auto span = [](int p0, int p1, int cells, int size) {
        const int c0 = std::clamp(static_cast<int>(static_cast<long long>(p0) * cells / size), 0, cells - 1);
        const int c1 = std::clamp(static_cast<int>((static_cast<long long>(p1) * cells + size - 1) / size) - 1, 0, cells - 1);
        return std::pair{c0, c1};
    };
    const int tileColumns = (width + tile - 1) / tile, tileRows = (height + tile - 1) / tile;
    std::vector<int>& open = open_;  // indices into `out` of the previous block row's rectangles
    std::vector<int>& next = next_;
    open.clear();
    for (int r = 0; r < tileRows; ++r) {
        const int top = height - r * tile, bottom = std::max(0, top - tile);
        // Plain names, not a structured binding: clang 14 (the fuzz build) cannot capture those.
        const auto rows = span(bottom, top, kRows, height);
        const int j0 = rows.first, j1 = rows.second;
        next.clear();
        for (int c = 0; c < tileColumns;) {
            auto covered = [&](int column) {
                const auto [i0, i1] = span(column * tile, std::min(width, (column + 1) * tile), kColumns, width);
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i)
                        if (!(depth_[static_cast<std::size_t>(j * kColumns + i)] < farthest)) return false;
                return true;
            };
            if (covered(c)) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < tileColumns && !covered(end)) ++end;
            const Rect run{static_cast<float>(c * tile), static_cast<float>(bottom),
                           static_cast<float>(std::min(width, end * tile) - c * tile), static_cast<float>(top - bottom)};
            int joined = -1;
            for (int k : open) {
                Rect& above = out[static_cast<std::size_t>(k)];
                if (above.x == run.x && above.width == run.width && above.y == run.yMax()) {
                    above.y = run.y;
                    above.height += run.height;
                    joined = k;
                    break;
                }
            }
            if (joined < 0) {
                joined = static_cast<int>(out.size());
                out.push_back(run);
            }
            next.push_back(joined);
            c = end;
        }
        std::swap(open, next);
    }
    auto box = [](const Rect& a, const Rect& b) {
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return Rect{x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
    };
    while (static_cast<int>(out.size()) > std::max(1, most)) {
        std::size_t best0 = 0, best1 = 1;
        float least = std::numeric_limits<float>::infinity();
        for (std::size_t a = 0; a < out.size(); ++a)
            for (std::size_t b = a + 1; b < out.size(); ++b) {
                const Rect m = box(out[a], out[b]);
                const float added = m.width * m.height - out[a].width * out[a].height - out[b].width * out[b].height;
                if (added < least) least = added, best0 = a, best1 = b;
            }
        out[best0] = box(out[best0], out[best1]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(best1));
    }
}

}  // namespace engine
