#include "characters/Parts.h"

#include "platform/engine/Engine.h"

namespace game {

void Parts::ChangeMesh(int index, engine::MeshPtr mesh) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= _meshes.size()) _meshes.resize(static_cast<std::size_t>(index) + 1);
    _meshes[static_cast<std::size_t>(index)] = std::move(mesh);
}

void Parts::ChangeMaterials(int index, std::vector<engine::MaterialPtr> materials) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= _materials.size()) _materials.resize(static_cast<std::size_t>(index) + 1);
    _materials[static_cast<std::size_t>(index)] = std::move(materials);
}

void Parts::Play() { StartRoutine(Arrive()); }

engine::Routine Parts::Arrive() {
    co_await engine::NextFrame();
    if (Callback) Callback();
    engine::Destroy(gameObject());
}

}  // namespace game
