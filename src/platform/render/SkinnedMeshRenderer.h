#pragma once
// A mesh piece bound to the bones of a skeleton. Pieces are rigid: the mesh is drawn at the pose of
// its root bone (the first bone when no root is set), so a model's pieces can sit side by side under
// the model while each follows its own bone.
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public Behaviour<SkinnedMeshRenderer, MeshRenderer> {
public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";

    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;

    Transform* drawBone() const {
        if (Transform* t = rootBone.get()) return t;
        for (auto& b : bones)
            if (Transform* t = b.get()) return t;
        return nullptr;
    }
    Matrix4 RenderMatrix() const override {
        Transform* bone = drawBone();
        return bone ? bone->localToWorldMatrix() : MeshRenderer::RenderMatrix();
    }
    void Fields(FieldVisitor& f) override {
        MeshRenderer::Fields(f);
        f("rootBone", rootBone);
        f("bones", bones);
    }
};

}  // namespace engine
