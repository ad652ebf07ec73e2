#pragma once
// One virtual camera per weapon kind: during an attack the camera of the attacking kind is raised
// (priority 2) above the level's follow camera (1) and can be pointed at the fight.
#include <vector>

#include "combat/WeaponEquipper.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

struct WeaponCameraData {
    WeaponEquipper::Weapons weapon = WeaponEquipper::Weapons::None;
    engine::Ref<engine::VirtualCamera> virtualCamera;
};

class WeaponCamera : public engine::Behaviour<WeaponCamera> {
public:
    static constexpr const char* kTypeName = "WeaponCamera";
    static constexpr int kRaisedPriority = 2;
    static constexpr int kLoweredPriority = 0;

    std::vector<WeaponCameraData> weaponCameraDatas;  // one entry per kind; the first is the fallback
    engine::Ref<engine::VirtualCamera> currentWeaponCamera;
    engine::Ref<engine::Transform> playerHeadTarget;
    engine::Ref<engine::Transform> cameraTarget;  // moved onto the fight's target
    engine::Ref<engine::Transform> centerTarget;  // moved halfway between head and target

    // Raises the camera of `weapon` (the first entry's, with a log line, when the kind has none).
    void Activate(WeaponEquipper::Weapons weapon);
    // Points the raised camera at `target`, or at the midpoint between the head and `target`.
    void SetCameraTarget(engine::Transform* target, bool isCentered);
    void Deactivate();
    engine::VirtualCamera* Current() const { return currentWeaponCamera.get(); }

    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
