#include "flow/CameraFollow.h"

#include <string>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {
// Made with the program: a name looked up in play makes no text.
const std::string kPlayerCamera = "VirtualCameraPlayer", kStartCamera = "VirtualCameraStart";

engine::VirtualCamera* VirtualCameraNamed(const std::string& name) {
    engine::GameObject* o = engine::Find(name);
    return o ? o->GetComponent<engine::VirtualCamera>() : nullptr;
}
}  // namespace

engine::VirtualCamera* CameraFollow::FindPlayerCam() {
    // The player can ask for its camera before this rig's first frame.
    if (!_playerCam) {
        _playerCam = VirtualCameraNamed(kPlayerCamera);
        if (!_playerCam) engine::Log::Warn("CameraFollow: no VirtualCameraPlayer in the scene");
    }
    return _playerCam.get();
}

void CameraFollow::Start() {
    // 1. The player camera waits at priority 0 until the launch hands over.
    if (engine::VirtualCamera* cam = FindPlayerCam()) cam->SetPriority(0);
    // 2. The break display stage goes far outside the level.
    if (engine::GameObject* stage = engine::Find("BreakShowerManager"))
        stage->transform().SetPosition({900, 900, 900});
    // 3. The start camera looks at the pelvis once the character has dressed.
    StartRoutine(LookAtPelvis());
}

engine::Routine CameraFollow::LookAtPelvis() {
    co_await engine::Wait(0.1f);
    engine::VirtualCamera* start = VirtualCameraNamed(kStartCamera);
    General* hub = General::Instance.get();
    Player* player = hub ? hub->Player.get() : nullptr;
    PartsManager* parts = player ? player->PartsManager() : nullptr;
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    if (start && pelvis) start->lookAt = &pelvis->transform();
    else engine::Log::Warn("CameraFollow: the start camera has no pelvis to look at");
}

void CameraFollow::Follow(engine::VirtualCamera* camera) {
    if (!camera) {
        engine::Log::Warn("CameraFollow: no camera to follow");
        return;
    }
    if (engine::VirtualCamera* last = _lastCamera.get()) last->SetPriority(0);
    camera->SetPriority(1);
    _lastCamera = camera;
}

void CameraFollow::FollowPlayer() { Follow(FindPlayerCam()); }

void CameraFollow::SetFollowPlayerCamera(engine::Transform* target) {
    if (engine::VirtualCamera* cam = FindPlayerCam()) cam->SetTargets(target, target);
}

void CameraFollow::SetFollowTarget(engine::Transform* target) {
    if (engine::VirtualCamera* cam = _lastCamera.get()) cam->SetTargets(target, target);
}

}  // namespace game
