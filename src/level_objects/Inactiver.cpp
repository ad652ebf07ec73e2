/*
 * Start collects the camera's transform and the renderers to control. Update then compares heights
 * every frame but calls SetActive only when the piece enters or leaves the window, so renderers
 * and children are touched on transitions alone.
 */
#include "level_objects/Inactiver.h"

#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "platform/engine/GameObject.h"

namespace game {

void Inactiver::Fields(engine::FieldVisitor& f) {
    f("IsRendering", IsRendering);
    f("_transform", _transform);
    f("_camera", _camera);
    f("_isActive", _isActive);
}

void Inactiver::Start() {
    _transform = &transform();
    // Without a hub or a camera, `_camera` keeps the value it had; while it is null, Update
    // returns early and the piece is never switched.
    if (General* hub = General::Instance.get())
        if (CameraFollow* camera = hub->Camera.get()) _camera = &camera->transform();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->enabled()) continue;
        if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r))
            _skinnedMeshRenderers.emplace_back(skinned);
        else
            _meshRenderers.emplace_back(r);
    }
}

void Inactiver::Update() {
    engine::Transform* own = _transform.get();
    engine::Transform* camera = _camera.get();
    if (!own || !camera) return;
    const float a = own->position().y, b = camera->position().y;
    // Both ends are included: a piece at height 0 is in the window for camera heights from 0 to
    // 105.
    const bool inWindow = a <= b && b <= a + kWindowBelow;
    if (inWindow != _isActive) SetActive(inWindow);
}

void Inactiver::SetActive(bool on) {
    _isActive = on;
    ++_switchCount;
    if (IsRendering) {
        for (auto& r : _meshRenderers)
            if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(on);
        for (auto& r : _skinnedMeshRenderers)
            if (engine::SkinnedMeshRenderer* renderer = r.get()) renderer->SetEnabled(on);
        return;
    }
    // The object itself is left active, because its own Update has to keep running to bring the
    // children back.
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(on);
}

}  // namespace game
