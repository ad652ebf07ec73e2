/*
 * Keeps enabled renderers in a list shared by all of them and answers what a renderer draws: its
 * first material, the mesh of the MeshFilter beside it, and where that lands in the world. The
 * filter is looked up on every call, so nothing here goes stale when its mesh is swapped.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"

namespace engine {

const std::vector<MeshRenderer*>& MeshRenderer::live() { return LiveList<MeshRenderer>::All(); }

void MeshRenderer::OnEnable() { listed_.Add(this); }
void MeshRenderer::OnDisable() { listed_.Remove(this); }

const MaterialPtr& MeshRenderer::material() const {
    // Returned by reference, so the empty case needs an object that outlives the call.
    static const MaterialPtr none;
    return sharedMaterials.empty() ? none : sharedMaterials.front();
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

MeshPtr MeshRenderer::sharedMesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh();
    // RenderMatrix is virtual, so an override moves the bounds along with the drawing.
    if (!m) return {transform().position(), Vector3(0)};
    return m->bounds().Transformed(RenderMatrix());
}

Matrix4 MeshRenderer::RenderMatrix() const { return transform().localToWorldMatrix(); }

}  // namespace engine
