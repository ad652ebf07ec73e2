#pragma once
// The cannon that ends every level: it turns the camera to itself while the body flies in, places
// the assembled character in its muzzle, opens the cannon panel and fires the character at the
// strength the panel picks, onto the finish zone's multiplier squares.
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {

class Cannon : public engine::Behaviour<Cannon> {
public:
    static constexpr const char* kTypeName = "Cannon";

    // Settings (the cannon prefab fills them).
    engine::Ref<engine::Transform> _centrePoint;              // where the body parts fly to
    engine::Ref<engine::Transform> _muzzle;                   // its up direction is the firing direction
    engine::Ref<engine::GameObject> _tube;                    // the barrel model, hidden once charged
    engine::Ref<engine::GameObject> _flashExplosion;          // muzzle flash
    engine::Ref<engine::VirtualCamera> _virtualCamera;        // the shot camera
    engine::Ref<engine::VirtualCamera> _viewVirtualCamera;    // watches the cannon while it charges
    float _force = 50;                                        // shot speed at strength 1

    // World position of the centre point (the cannon's own position when it has none).
    engine::Vector3 Point() const;
    // The velocity a shot of strength `value` gives the character.
    engine::Vector3 ShotVelocity(float value) const;

    void StartCharge();
    void Charged();
    void Fire(float value);

    // How often the charge started, the body arrived and the cannon fired (diagnostics, tests).
    int ChargeStarts() const { return _charges; }
    int ChargedCalls() const { return _charged; }
    int Shots() const { return _shots; }
    float LastStrength() const { return _lastStrength; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int _charges = 0, _charged = 0, _shots = 0;
    float _lastStrength = 0;
};

}  // namespace game
