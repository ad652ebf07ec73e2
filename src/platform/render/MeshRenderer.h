#pragma once
// Draws the MeshFilter's mesh on the same object with its material. Only renderers that are enabled
// on active objects are drawn; they list themselves while enabled, so the renderer never walks the scene.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/LiveList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    // The first material shades the whole mesh (meshes carry their detail in vertex colours).
    std::vector<MaterialPtr> sharedMaterials;
    // Casts a soft blob shadow on the shadow receivers below it.
    bool castShadows = false;
    bool receiveShadows = true;
    // Never moves and keeps its mesh and material: drawn merged with the level's other static pieces
    // of its material (see StaticBatches). One that moves anyway is simply drawn on its own.
    bool isStatic = false;
    // A level of detail: this simpler mesh is drawn instead while the camera is farther than
    // lodDistance from the piece's centre (world units; 0 never). Not for static pieces, whose batch
    // holds their own mesh.
    MeshPtr lodMesh;
    float lodDistance = 0;
    // A second, still simpler level beyond farLodDistance (0 never), under the same rules.
    MeshPtr farLodMesh;
    float farLodDistance = 0;
    // A box in mesh space that the mesh fills solid (a spike block's base): with an opaque material,
    // what lies wholly behind it from a camera outside the mesh's bounds, with none of them nearer
    // than its near plane, is not drawn (see OcclusionGrid). Zero extents: none.
    Bounds occluder;

    const MaterialPtr& material() const;
    void SetMaterial(MaterialPtr m);
    // The MeshFilter's mesh, or null.
    Mesh* mesh() const;
    MeshPtr sharedMesh() const;
    // Where the mesh is drawn: the object's own pose here; a skinned piece draws at its bone.
    virtual Matrix4 RenderMatrix() const;
    // The mesh's bounds in world space (a zero box at the object when there is no mesh).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("castShadows", castShadows);
        f("receiveShadows", receiveShadows);
        f("isStatic", isStatic);
    }

    // Every renderer that is enabled on an active object, in no particular order.
    static const std::vector<MeshRenderer*>& live();

private:
    LiveList<MeshRenderer> listed_;
};

}  // namespace engine
