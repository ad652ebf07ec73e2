#pragma once
// The body-part assembly animation that carries the finished character into the cannon.
// Placeholder: takes the meshes and calls back at once; the flight of the pieces comes with the
// cannon and assembly-animation feature.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace game {

class Parts : public engine::Behaviour<Parts> {
public:
    static constexpr const char* kTypeName = "Parts";

    std::function<void()> Callback;  // called when all pieces have arrived

    // Placeholder: the pieces' centres are recorded with the assembly animation.
    void Initialize() {}
    void ChangeMesh(int index, engine::MeshPtr mesh);
    void ChangeMaterials(int index, std::vector<engine::MaterialPtr> materials);
    // Placeholder: the pieces' flight comes with the assembly animation; this calls back on the next
    // frame (never inside Play, which the caller follows with hiding the body) and goes.
    void Play();

    const std::vector<engine::MeshPtr>& Meshes() const { return _meshes; }

private:
    engine::Routine Arrive();

    std::vector<engine::MeshPtr> _meshes;
    std::vector<std::vector<engine::MaterialPtr>> _materials;
};

}  // namespace game
