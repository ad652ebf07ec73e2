/*
 * Keeps at most one weapon camera raised and remembers it in currentWeaponCamera. Activate picks
 * and raises it, SetCameraTarget then steers it, and Deactivate lowers it. Without a preceding
 * Activate that found a camera, SetCameraTarget does nothing.
 */
#include "combat/WeaponCamera.h"

#include "platform/engine/Log.h"

namespace game {

void WeaponCamera::Fields(engine::FieldVisitor& f) {
    std::size_t n = weaponCameraDatas.size();
    if (f.BeginList("weaponCameraDatas", n)) {
        // BeginList can change n, so the list is resized before the loop hands out references to
        // its entries.
        if (n != weaponCameraDatas.size()) weaponCameraDatas.resize(n);
        for (auto& d : weaponCameraDatas) {
            f("weapon", d.weapon);
            f("virtualCamera", d.virtualCamera);
        }
        f.EndList();
    }
    f("currentWeaponCamera", currentWeaponCamera);
    f("playerHeadTarget", playerHeadTarget);
    f("cameraTarget", cameraTarget);
    f("centerTarget", centerTarget);
}

void WeaponCamera::Activate(WeaponEquipper::Weapons weapon) {
    // The old camera is lowered first; otherwise two would share the raised priority.
    if (currentWeaponCamera) Deactivate();
    engine::VirtualCamera* chosen = nullptr;
    for (const auto& d : weaponCameraDatas)
        if (d.weapon == weapon) {
            chosen = d.virtualCamera.get();
            break;
        }
    if (!chosen) {
        engine::Log::Warn("Weapon Camera not set");
        if (weaponCameraDatas.empty()) return;
        chosen = weaponCameraDatas.front().virtualCamera.get();
    }
    if (!chosen) return;
    chosen->SetPriority(kRaisedPriority);
    currentWeaponCamera = chosen;
}

void WeaponCamera::Deactivate() {
    if (engine::VirtualCamera* c = currentWeaponCamera.get()) c->SetPriority(kLoweredPriority);
    currentWeaponCamera = nullptr;
}

void WeaponCamera::SetCameraTarget(engine::Transform* target, bool isCentered) {
    engine::VirtualCamera* c = currentWeaponCamera.get();
    engine::Transform* point = cameraTarget.get();
    if (!c || !target || !point) return;
    point->SetPosition(target->position());
    // A missing centre or head falls back to looking straight at the target point.
    engine::Transform* center = centerTarget.get();
    engine::Transform* head = playerHeadTarget.get();
    if (!isCentered || !center || !head) {
        c->lookAt = point;
        return;
    }
    // Uses the point moved above: head height 1.6 and target height 1.0 put the centre at 1.3.
    center->SetPosition((head->position() + point->position()) * 0.5f);
    c->lookAt = center;
}

}  // namespace game
