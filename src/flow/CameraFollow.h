#pragma once
// The camera rig on the main camera: hands the main camera from one virtual camera to the next by
// priorities 0 and 1 (the brain blends between them), and keeps the UI's canvas camera.
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace game {

class CameraFollow : public engine::Behaviour<CameraFollow> {
public:
    static constexpr const char* kTypeName = "CameraFollow";

    // The camera that renders the UI canvas in camera mode (the level sets it).
    engine::Ref<engine::Camera> CanvasCam;

    // Makes `camera` the driving virtual camera: the previous one drops to 0, this one rises to 1.
    void Follow(engine::VirtualCamera* camera);
    void FollowPlayer();
    // The player camera follows and looks at `target`.
    void SetFollowPlayerCamera(engine::Transform* target);
    // The current camera (if any) follows and looks at `target` (null clears both).
    void SetFollowTarget(engine::Transform* target);
    engine::VirtualCamera* CurrentVirtualCamera() const { return _lastCamera.get(); }
    engine::VirtualCamera* PlayerCamera() const { return _playerCam.get(); }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("CanvasCam", CanvasCam);
        f("_playerCam", _playerCam);
        f("_lastCamera", _lastCamera);
    }

private:
    engine::VirtualCamera* FindPlayerCam();
    engine::Routine LookAtPelvis();

    engine::Ref<engine::VirtualCamera> _playerCam;
    engine::Ref<engine::VirtualCamera> _lastCamera;
};

}  // namespace game
