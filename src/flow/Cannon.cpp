#include "flow/Cannon.h"

#include "audio_fx/AudioManager.h"
#include "characters/Player.h"
#include "flow/CameraFollow.h"
#include "flow/CannonPanel.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {
Player* LevelPlayer() {
    General* hub = General::Instance.get();
    return hub ? hub->Player.get() : nullptr;
}
CameraFollow* LevelCamera() {
    General* hub = General::Instance.get();
    return hub ? hub->Camera.get() : nullptr;
}
CannonPanel* LevelCannonPanel() { return engine::FindObjectOfType<CannonPanel>(true); }

// Without a UI controller (a bare test scene) the panel is opened and closed directly.
void OpenCannonPanel() {
    if (UI* ui = UI::Instance.get()) return ui->OpenCannonPanel();
    if (CannonPanel* panel = LevelCannonPanel()) panel->Open();
    else engine::Log::Warn("Cannon: no cannon panel to open");
}
void CloseCannonPanel() {
    if (UI* ui = UI::Instance.get()) return ui->CloseCannonPanel();
    if (CannonPanel* panel = LevelCannonPanel()) panel->Close();
}
}  // namespace

void Cannon::Fields(engine::FieldVisitor& f) {
    f("_centrePoint", _centrePoint);
    f("_muzzle", _muzzle);
    f("_tube", _tube);
    f("_flashExplosion", _flashExplosion);
    f("_virtualCamera", _virtualCamera);
    f("_viewVirtualCamera", _viewVirtualCamera);
    f("_force", _force);
}

engine::Vector3 Cannon::Point() const {
    if (engine::Transform* centre = _centrePoint.get()) return centre->position();
    return transform().position();
}

engine::Vector3 Cannon::ShotVelocity(float value) const {
    const engine::Transform* muzzle = _muzzle.get();
    const engine::Vector3 up = muzzle ? muzzle->up() : transform().up();
    return up * _force * value;
}

void Cannon::Start() {
    // The shot camera follows the muzzle until the character sits in it, and always watches the character.
    engine::VirtualCamera* cam = _virtualCamera.get();
    if (!cam) return;
    Player* player = LevelPlayer();
    cam->SetTargets(_muzzle.get(), player ? player->CameraPoint() : nullptr);
}

void Cannon::StartCharge() {
    ++_charges;
    if (CameraFollow* rig = LevelCamera()) rig->Follow(_viewVirtualCamera.get());
}

void Cannon::Charged() {
    ++_charged;
    // 1. The cannon panel: its meter and the delayed shot.
    OpenCannonPanel();
    // 2. The barrel model goes; the character takes its place.
    if (engine::GameObject* tube = _tube.get()) tube->SetActive(false);
    Player* player = LevelPlayer();
    if (player)
        if (engine::Transform* muzzle = _muzzle.get())
            player->transform().SetPositionAndRotation(muzzle->position(), muzzle->rotation());
    // 3. The shot camera follows the character from now on.
    if (CameraFollow* rig = LevelCamera()) rig->Follow(_virtualCamera.get());
    if (engine::VirtualCamera* cam = _virtualCamera.get())
        if (player) cam->SetTargets(player->CameraPoint(), player->CameraPoint());
    // 4. The multiplier squares start listening.
    if (General* hub = General::Instance.get())
        if (FinishPoint* finish = hub->FinishPoint.get()) finish->ActivateColliders();
}

void Cannon::Fire(float value) {
    ++_shots;
    _lastStrength = value;
    // 1. Feedback.
    if (General* hub = General::Instance.get()) hub->PlayVibration();
    if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(AudioManager::SoundTypes::GunShot);
    if (engine::GameObject* flash = _flashExplosion.get()) flash->SetActive(true);
    // 2. The throw.
    if (Player* player = LevelPlayer()) player->ThrowFromCannon(ShotVelocity(value));
    else engine::Log::Warn("Cannon: no player to fire");
    // 3. The panel goes, and with it any shot still pending.
    CloseCannonPanel();
}

}  // namespace game
