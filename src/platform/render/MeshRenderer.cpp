#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"

namespace engine {

static std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}

const std::vector<MeshRenderer*>& MeshRenderer::live() { return Registry(); }

void MeshRenderer::OnEnable() {
    if (listed_) return;
    Registry().push_back(this);
    listed_ = true;
}

void MeshRenderer::OnDisable() {
    if (!listed_) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    listed_ = false;
}

const MaterialPtr& MeshRenderer::material() const {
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
    if (!m) return {transform().position(), Vector3(0)};
    return m->bounds().Transformed(RenderMatrix());
}

Matrix4 MeshRenderer::RenderMatrix() const { return transform().localToWorldMatrix(); }

}  // namespace engine
