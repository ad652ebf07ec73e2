/*
 * Keeps triangle geometry consistent and tests rays against it. The arrays are public, so whoever
 * edits them calls MarkChanged afterwards, which raises the version and refits the bounds;
 * MakeFlat and a Validate that rewrites the indices do so themselves, RecalculateNormals does not.
 * The triangle loops step over indices that run past the vertices and ignore an incomplete last
 * triangle.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

static std::uint64_t NextMeshId() {
    static std::uint64_t next = 0;
    // The first id is 1, so 0 never names a mesh.
    return ++next;
}

Mesh::Mesh() : id_(NextMeshId()) {}

// A copy takes a fresh id and starts again at version 1, so whatever is keyed by id treats it as a
// separate mesh.
Mesh::Mesh(const Mesh& o)
    : name(o.name), positions(o.positions), normals(o.normals), colors(o.colors), indices(o.indices),
      drawOrders(o.drawOrders), bounds_(o.bounds_), id_(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& o) {
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    colors = o.colors;
    indices = o.indices;
    drawOrders = o.drawOrders;
    bounds_ = o.bounds_;
    // The id stays the same here, so only the raised version shows that the contents were
    // replaced.
    ++version_;
    return *this;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised cross product: larger faces weigh more.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = math::Normalized(n);
}

// Writes three new vertices per kept triangle: a cube of 8 vertices and 36 indices ends with 36 of
// each.
void Mesh::MakeFlat() {
    std::vector<Vector3> p, n;
    std::vector<Color> c;
    std::vector<std::uint32_t> idx;
    p.reserve(indices.size());
    n.reserve(indices.size());
    c.reserve(indices.size());
    idx.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (t[0] >= positions.size() || t[1] >= positions.size() || t[2] >= positions.size()) continue;
        Vector3 face = math::Normalized(
            glm::cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]));
        for (std::uint32_t v : t) {
            idx.push_back(static_cast<std::uint32_t>(p.size()));
            p.push_back(positions[v]);
            n.push_back(face);
            c.push_back(v < colors.size() ? colors[v] : Color{});
        }
    }
    positions = std::move(p);
    normals = std::move(n);
    colors = std::move(c);
    indices = std::move(idx);
    MarkChanged();
}

bool Mesh::Validate() {
    const std::size_t orders = drawOrders.size();
    if (orders > static_cast<std::size_t>(kMaxDrawOrders)) drawOrders.resize(kMaxDrawOrders);
    // Compared with the indices as they came in, so this has to run before bad triangles are taken
    // out below.
    std::erase_if(drawOrders, [&](const DrawOrder& d) {
        return d.indices.size() != indices.size() ||
               std::any_of(d.indices.begin(), d.indices.end(), [&](std::uint32_t i) { return i >= positions.size(); });
    });
    if (drawOrders.size() != orders)
        Log::Warn("Mesh '", name, "': dropped ", orders - drawOrders.size(), " of its ", orders, " draw orders");
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    std::size_t dropped = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < positions.size() && indices[i + 1] < positions.size() && indices[i + 2] < positions.size()) {
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        } else {
            ++dropped;
        }
    }
    // With 7 indices the loop reads two triangles and leaves one over, which forces the rewrite
    // even when nothing was dropped.
    bool tail = indices.size() % 3 != 0;
    if (!dropped && !tail) return true;
    Log::Warn("Mesh '", name, "': dropped ", dropped, " triangles with indices past its ", positions.size(),
              " vertices", tail ? " and a trailing partial triangle" : "");
    indices = std::move(kept);
    drawOrders.clear();  // they held the dropped triangles too
    MarkChanged();
    return false;
}

int Mesh::DrawOrderFor(const Vector3& view) const {
    int best = -1;
    float bestDot = 0;
    for (std::size_t k = 0; k < drawOrders.size(); ++k) {
        float d = glm::dot(math::Normalized(drawOrders[k].towards), view);
        // The first order wins whatever its sign, so a non-empty list always gives an index; ties
        // keep the earlier one.
        if (best < 0 || d > bestDot) best = static_cast<int>(k), bestDot = d;
    }
    return best;
}

void Mesh::MarkChanged() {
    ++version_;
    RecalculateBounds();
}

// On a miss, distance and normal are left untouched. Distance counts in lengths of ray.direction,
// so it is in mesh units only for a unit direction.
bool Mesh::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3* normal) const {
    bool hit = false;
    float best = maxDistance;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() || indices[i + 2] >= positions.size())
            continue;
        const Vector3& a = positions[indices[i]];
        const Vector3& b = positions[indices[i + 1]];
        const Vector3& c = positions[indices[i + 2]];
        // Moller-Trumbore.
        Vector3 e1 = b - a, e2 = c - a;
        Vector3 p = glm::cross(ray.direction, e2);
        float det = glm::dot(e1, p);
        // The ray runs parallel to the triangle, or the triangle has no area. Testing the size and
        // not the sign lets back faces count.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        Vector3 s = ray.origin - a;
        float u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 q = glm::cross(s, e1);
        float v = glm::dot(ray.direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float t = glm::dot(e2, q) * inv;
        // best starts at maxDistance, so a hit at exactly that distance is refused, and later
        // triangles must be strictly nearer.
        if (t < 0 || t >= best) continue;
        best = t;
        hit = true;
        if (normal) *normal = math::Normalized(glm::cross(e1, e2));
    }
    if (hit) distance = best;
    return hit;
}

}  // namespace engine
