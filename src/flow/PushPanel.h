#pragma once
// The launch panel of every level. Touch aiming: a touch on the character's body places the strike
// point (the arrow), a drag elsewhere orbits the start camera. Start-button launch: the strike point
// is the level's "defaultPushPoint" and a start button shows the power bar. Either way the push
// control plays the launch tools' strikes and launches the enemies and the character with the power
// bar's strength.
#include <vector>

#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace game {

class PowerBar;

class PushPanel : public engine::Behaviour<PushPanel> {
public:
    static constexpr const char* kTypeName = "PushPanel";

    // What the current touch started on.
    enum class Down { Null = 0, Character = 1, Other = 2 };

    // Settings.
    float _sensivity = 10;  // degrees per screen width (or height) of orbit drag
    float _pushForce = 12;  // launch force at full power
    engine::Ref<engine::Transform> _arrow;  // the strike-point marker's template; the live marker at run time
    std::vector<engine::Ref<engine::Animator>> _weapon;  // launch-tool templates, one per tool index
    engine::Ref<engine::GameObject> _startButton;
    engine::Ref<engine::GameObject> _startButtonBonus;
    engine::Ref<engine::Text> _bonusText;
    engine::Ref<PowerBar> _powerBar;
    engine::Ref<engine::GameObject> _reminder;  // new-item badge on the shop button
    // Where the level board flies when the launch begins.
    engine::Vector3 _tabloPosition{-3, 502.5f, -1};
    engine::Vector3 _tabloEuler{0, -125, 0};
    float _tabloTime = 1.5f;

    // Launches (the push control).
    void Push();
    // The start buttons.
    void StartClick();
    // The preview of the selected launch tool; of tool `index`.
    void RefreshWeapon();
    void ShowWeapon(int index);
    // An immediate launch without the strikes.
    void PushOnUI();

    bool StartButtonLaunch() const;
    Down Status() const { return _status; }
    engine::Transform* Arrow() const { return _arrow.get(); }
    engine::Animator* SelectedWeapon() const { return _selectedWeapon.get(); }
    bool Launching() const { return _launching; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Pushing();
    engine::Routine StartButtonRoutine();
    void TouchDown();
    void TouchHold();
    // Casts from the camera through the pointer; true with the hit when it is on the player.
    bool HitsPlayer(engine::Vector3& point, engine::Vector3& normal) const;
    void PlaceArrow(const engine::Vector3& point, const engine::Vector3& normal);
    void ShowPowerBar();
    void MoveTablo();
    void PushEnemiesParts(float power);
    void PushPlayerParts(float power);
    void HidePreview();
    // Makes the tools' copies the launch and the preview take: per kind, one for every enemy and
    // one for the selected tool's strike, and the preview.
    void MakeToolCopies();
    // A kind's hidden copy, standing at `at` and shown (a new one when all are taken).
    engine::GameObject& TakeStrikeCopy(std::size_t kind, const engine::Vector3& at, const engine::Quaternion& turn);
    engine::Vector2 ViewportPointer() const;

    engine::Ref<engine::Transform> _cameraCenter;
    engine::Ref<engine::Transform> _tablo;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::VirtualCamera> _virtualCameraBack;
    Down _status = Down::Null;
    engine::Ref<engine::Animator> _selectedWeapon;
    // The tools' copies made at the start: strikes (kind _strikeKinds[i], taken once shown) and
    // one preview per kind under the character.
    std::vector<engine::Ref<engine::Animator>> _strikeCopies;
    std::vector<int> _strikeKinds;
    std::vector<engine::Ref<engine::Animator>> _previews;
    engine::Vector2 _lastPosition{0};
    bool _launching = false;
};

}  // namespace game
