#pragma once
// The level's static pieces merged for drawing: every opaque renderer marked `isStatic` goes, with its
// mesh already in world space, into one vertex and index list per material (and face mode), so a
// course of a hundred slabs is one draw call per material. Built when a level has loaded; each
// camera then claims the members it sees from its culled list (culling and switching still work per
// piece) and draws each batch once with the index ranges of those members. A member that moved, or
// whose mesh or material changed, leaves its batch for good and is drawn on its own like any other.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/FacingTriangles.h"
#include "platform/render/MeshVertex.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class StaticBatches {
public:
    using Vertex = MeshVertex;
    struct Batch {
        MaterialPtr material;
        bool doubleSided = false;
        std::vector<Vertex> vertices;  // equal ones shared (ShareVertices)
        std::vector<std::uint32_t> indices;
        std::vector<glm::vec4> planes;  // each triangle's, in world space (see FacingTriangles.h)
        Vector3 center{0}, lo{0}, hi{0};  // of its vertices' box
        // Filled by Claim: the index ranges of the members the camera sees, in batch order.
        std::vector<std::uint32_t> visible;
        int visibleMembers = 0;
        int visibleTriangles = 0;
        std::size_t firstMember = 0, endMember = 0;  // its members in the member list
    };

    // Merges the opaque static renderers among `renderers` (enabled or not: a piece switched off at
    // the start may show later). Replaces what was built before.
    void Build(const std::vector<MeshRenderer*>& renderers);
    void Clear();
    bool empty() const { return batches_.empty(); }

    // Takes the members out of `opaque` that are still as they were built and fills every batch's
    // visible list; the rest of `opaque` stays as it was, in its order. With an `eye` (a perspective
    // camera's place) a single-sided batch's visible list leaves out the triangles clearly facing
    // away from it (see FacingTriangles.h).
    void Claim(std::vector<DrawItem>& opaque, const Vector3* eye = nullptr);

    std::vector<Batch>& batches() { return batches_; }
    int memberCount() const { return static_cast<int>(index_.size()); }
    // Bumped by Build, so the GPU copy knows to upload again.
    std::uint64_t version() const { return version_; }

private:
    struct Member {
        Ref<MeshRenderer> renderer;
        std::size_t batch;
        std::uint32_t first, count;  // its range in the batch's indices
        Matrix4 model;
        const Mesh* mesh;
        std::uint64_t meshVersion;
        const Material* material;
        bool doubleSided;
        std::uint64_t seen = 0;  // the Claim that last saw it
    };
    bool StillAsBuilt(const Member& m, const DrawItem& d) const;

    std::vector<Batch> batches_;
    std::vector<Member> members_;  // batch by batch, each in building order
    std::unordered_map<const MeshRenderer*, std::size_t> index_;
    std::vector<FacingEye> facing_;  // Claim's, kept for the next
    std::uint64_t claims_ = 0, version_ = 0;
};

}  // namespace engine
