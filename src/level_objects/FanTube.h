#pragma once
// A row of fans that blow body parts straight up. Above each fan point stands an air column of
// `_distance` and `_radius`; every physics step a body part in a column is accelerated upwards up to
// a ceiling speed of `_power` over its height above the fan, strong near the fan and weak at the top.
// Parts level with the fan or below it are lifted as if kMinLiftHeight above it, so the lift stays
// bounded and never pushes down. The fan points spin about the vertical axis (their blades).
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

class FanTube : public engine::Behaviour<FanTube> {
public:
    static constexpr const char* kTypeName = "FanTube";
    static constexpr float kMinLiftHeight = 0.5f;

    // Settings.
    std::vector<engine::Ref<engine::Transform>> _points;  // the fans; each blows straight up
    float _distance = 8;                                  // height of each air column
    float _radius = 1;                                    // radius of each air column
    float _power = 1;                                     // lift strength
    float _rotationSpeed = 1440;                          // yaw speed of the fan points, degrees per second

    // The ceiling speed of a part `height` above a fan point (the bounded rule above).
    float CeilingSpeed(float height) const;
    // Physics steps in which a column lifted at least one body part, since the level started.
    int LiftCount() const { return _liftCount; }

    void Update() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The overlap query's buffer, kept so the lift never allocates.
    std::array<engine::Collider*, 64> _found{};
    int _liftCount = 0;
};

}  // namespace game
