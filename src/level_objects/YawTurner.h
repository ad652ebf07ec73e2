#pragma once
// The base of the fans and movers that keep one transform turning about the vertical axis: every
// frame its world Euler angles become (x, y + speed × dt, z), with the frame's scaled delta time, so
// slow motion slows it. Each kind picks its transform on the first frame and names its own field.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class YawTurner : public engine::Component {
public:
    float _speed = 0;  // yaw speed, degrees per second

    engine::Transform* Turning() const { return _turning.get(); }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_speed", _speed);
        f(_turningField, _turning);
    }

protected:
    YawTurner(float speed, const char* turningField) : _speed(speed), _turningField(turningField) {}

    engine::Ref<engine::Transform> _turning;

private:
    const char* _turningField;
};

}  // namespace game
