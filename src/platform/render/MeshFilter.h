#pragma once
// Holds the mesh that the MeshRenderer on the same object draws (shared, not copied, by clones).
#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter : public Behaviour<MeshFilter> {
public:
    static constexpr const char* kTypeName = "MeshFilter";
    MeshPtr mesh;
};

}  // namespace engine
