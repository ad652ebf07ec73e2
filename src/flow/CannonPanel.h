#pragma once
// The cannon's panel of the level UI: fires the cannon one second after it opens, the harder the
// fewer parts broke, and swings the pointer of the curved meter, whose tap fires at the pointer.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace game {

class UIBody;

class CannonPanel : public engine::Behaviour<CannonPanel> {
public:
    static constexpr const char* kTypeName = "CannonPanel";

    // Settings (the panel prefab fills them).
    engine::Ref<UIBody> _UIBody;                    // the break counter
    engine::Ref<engine::GameObject> _curvedMeter;   // meter with the swinging pointer
    engine::Ref<engine::Transform> _pointer;        // the meter's pointer
    float _pointerSpeed = 2;                        // value units per second

    // Shot strength for `breaks` broken parts; a bonus scene always shoots at 0.95.
    static float Strength(int breaks, bool bonusScene);
    // Whether the active scene is a bonus scene (its name contains "bonus", any case).
    static bool InBonusScene();

    void Open();
    void Close();
    // Fires at the pointer: a centred pointer fires at full strength. Only while the panel is shown.
    void Stop();

    float Value() const { return _value; }
    int Direction() const { return _direction; }
    // Broken parts as the break counter shows them.
    int Breaks() const;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine DelayedShot();

    float _value = -1;
    int _direction = 1;
};

}  // namespace game
