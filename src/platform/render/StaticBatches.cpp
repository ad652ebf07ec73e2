/*
 * Merges static opaque meshes into world-space lists per material, then picks the index ranges to
 * draw for one camera at a time. Build gives each member its range and a snapshot of its matrix,
 * mesh version and material. Claim compares draw items with that snapshot, removes the matches
 * from the caller's list and stamps them with the current claim number. Each batch's visible list
 * is overwritten by a later Claim, so it has to be used before the next camera claims.
 */
#include "platform/render/StaticBatches.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/render/FacingTriangles.h"
#include "platform/render/NormalMatrix.h"

namespace engine {

namespace {

// Rounds to nearest after clamping: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t VertexByte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

bool Batchable(MeshRenderer* r) {
    if (!r || !r->isStatic) return false;
    Mesh* mesh = r->mesh();
    const Material* mat = r->material().get();
    // The alpha limit tolerates float error: 0.999 * 255 is about 254.7, which still rounds to
    // 255.
    return mesh && mat && mesh->triangleCount() > 0 && !mat->transparent && mat->color.a >= 0.999f;
}

}  // namespace

void StaticBatches::Clear() {
    batches_.clear();
    members_.clear();
    index_.clear();
    // claims_ is deliberately left running: new members start with seen at 0, and Claim increments
    // the counter before stamping or comparing.
    ++version_;
}

// Works in two passes, grouping first and merging second, so that each batch's members sit next to
// each other in members_ and their index ranges follow one another.
void StaticBatches::Build(const std::vector<MeshRenderer*>& renderers) {
    Clear();
    // Batches in the order their material is first met, members in the order given.
    std::map<std::pair<const Material*, bool>, std::size_t> batchOf;
    std::vector<std::vector<MeshRenderer*>> groups;
    for (MeshRenderer* r : renderers) {
        if (!Batchable(r)) continue;
        auto key = std::make_pair(r->material().get(), r->material()->doubleSided);
        // The size before insertion is the new batch's position. groups grows in step with
        // batches_, so one number indexes both.
        auto [it, added] = batchOf.try_emplace(key, batches_.size());
        if (added) {
            batches_.emplace_back();
            batches_.back().material = r->material();
            batches_.back().doubleSided = key.second;
            groups.emplace_back();
        }
        groups[it->second].push_back(r);
    }
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        Batch& batch = batches_[b];
        batch.firstMember = members_.size();
        for (MeshRenderer* r : groups[b]) {
            Mesh& mesh = *r->mesh();
            mesh.Validate();  // never let a bad index reach the GPU
            const Matrix4 model = r->RenderMatrix();
            const glm::mat3 normalMatrix = NormalMatrix(model);
            // Mesh indices count from the mesh's own first vertex. If 24 vertices are already in
            // the batch, index 3 becomes 27.
            const auto base = static_cast<std::uint32_t>(batch.vertices.size());
            for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
                Vector3 p = Vector3(model * Vector4(mesh.positions[i], 1));
                // A vertex without a normal gets the model's up direction, turned into world space
                // like the others.
                Vector3 n = math::Normalized(normalMatrix * (i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0)));
                Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
                batch.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {VertexByte(c.r), VertexByte(c.g), VertexByte(c.b), VertexByte(c.a)}});
            }
            Member member;
            member.renderer = r;
            member.batch = b;
            member.first = static_cast<std::uint32_t>(batch.indices.size());
            member.count = static_cast<std::uint32_t>(mesh.indices.size());
            member.model = model;
            member.mesh = &mesh;
            member.meshVersion = mesh.version();
            member.material = r->material().get();
            member.doubleSided = batch.doubleSided;
            for (std::uint32_t i : mesh.indices) batch.indices.push_back(base + i);
            index_[r] = members_.size();
            members_.push_back(member);
        }
        batch.endMember = members_.size();
        // Remapping changes index values but not their number, so each member's first and count
        // still hold. Planes and bounds are computed afterwards from the final vertices.
        const std::vector<std::uint32_t> shared = ShareVertices(batch.vertices);
        for (std::uint32_t& i : batch.indices) i = shared[i];
        TrianglePlanes(batch.vertices, batch.indices.data(), batch.indices.size() / 3, batch.planes);
        for (std::size_t i = 0; i < batch.vertices.size(); ++i) {
            const Vector3 p(batch.vertices[i].position[0], batch.vertices[i].position[1], batch.vertices[i].position[2]);
            // The first vertex seeds the box; starting from the zero defaults would stretch it to
            // the origin.
            batch.lo = i == 0 ? p : glm::min(batch.lo, p);
            batch.hi = i == 0 ? p : glm::max(batch.hi, p);
        }
        batch.center = (batch.lo + batch.hi) * 0.5f;
    }
}

// The matrix is compared exactly, so even a tiny move counts. Pointers are compared before the
// version and face mode are read through them.
bool StaticBatches::StillAsBuilt(const Member& m, const DrawItem& d) const {
    return m.renderer.get() == d.renderer && d.mesh == m.mesh && d.mesh->version() == m.meshVersion &&
           d.material == m.material && d.material->doubleSided == m.doubleSided && d.model == m.model;
}

void StaticBatches::Claim(std::vector<DrawItem>& opaque, const Vector3* eye) {
    ++claims_;
    if (index_.empty()) return;
    // Compacts in place: out never passes the item being read, so kept items retain their order
    // without a second list.
    auto out = opaque.begin();
    for (const DrawItem& d : opaque) {
        auto it = index_.find(d.renderer);
        if (it != index_.end()) {
            Member& m = members_[it->second];
            if (StillAsBuilt(m, d)) {
                // Stamping with the claim number saves resetting a flag on every member for each
                // camera.
                m.seen = claims_;
                continue;
            }
            // Only the lookup entry goes; the slot in members_ stays, so positions held by other
            // entries remain valid.
            index_.erase(it);  // moved or changed: drawn on its own from now on
        }
        *out++ = d;
    }
    opaque.erase(out, opaque.end());
    for (Batch& batch : batches_) {
        batch.visible.clear();
        batch.visibleMembers = batch.visibleTriangles = 0;
        // Members next to each other in the batch give one contiguous run of indices.
        std::uint32_t runStart = 0, runEnd = 0;
        facing_.clear();
        if (eye && !batch.doubleSided)
            facing_.push_back(EyeFor(*eye, batch.center, batch.hi - batch.center));
        // Appends the pending run, without back-facing triangles when an eye is set. planes holds
        // one entry per triangle, hence runStart / 3. An empty run adds nothing, so the first call
        // is harmless.
        auto flush = [&] {
            if (!facing_.empty())
                AppendFacing(batch.indices.data() + runStart, batch.planes.data() + runStart / 3, (runEnd - runStart) / 3, facing_,
                             batch.visible);
            else
                for (std::uint32_t i = runStart; i < runEnd; ++i) batch.visible.push_back(batch.indices[i]);
        };
        for (std::size_t k = batch.firstMember; k < batch.endMember; ++k) {
            const Member& m = members_[k];
            if (m.seen != claims_) continue;
            ++batch.visibleMembers;
            batch.visibleTriangles += static_cast<int>(m.count / 3);
            // Seen ranges 0-36, 36-72 and 108-144 make two runs: the second extends the first to
            // 72, then 108 differs from 72, so 0-72 is flushed and a new run starts.
            if (m.first != runEnd) {
                flush();
                runStart = m.first;
            }
            runEnd = m.first + m.count;
        }
        // The last run is still pending when the loop ends.
        flush();
    }
}

}  // namespace engine
