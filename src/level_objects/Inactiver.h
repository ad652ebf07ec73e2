#pragma once
// Hides a level piece while it is out of the camera's vertical window, so that a tall level only
// draws what is near the falling camera: a piece is shown while it is at or below the camera's height
// and no more than kWindowBelow below it. `IsRendering` switches the renderers
// of the object and below it; otherwise the direct children are activated and deactivated (which
// also takes their colliders and scripts out of play).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

class Inactiver : public engine::Behaviour<Inactiver> {
public:
    static constexpr const char* kTypeName = "Inactiver";
    static constexpr float kWindowBelow = 105;

    bool IsRendering = true;

    bool IsActive() const { return _isActive; }
    // Switches since the level started (the developer scene reports them).
    int SwitchCount() const { return _switchCount; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetActive(bool on);

    engine::Ref<engine::Transform> _transform, _camera;
    bool _isActive = true;
    int _switchCount = 0;
    // Only renderers shown on the first frame are switched: one hidden on purpose (a death trigger's
    // marker) stays hidden when the piece comes back into view.
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _skinnedMeshRenderers;
};

}  // namespace game
