/*
 * Builds the small objects that weapon templates are put together from and hands back references
 * to them. Pieces and slicer boxes are made afresh on each call as children of the given parent,
 * while effect templates are kept in a static table and shared between callers.
 */
#include "content/weapons/WeaponKit.h"

#include <array>

#include "content/looks/WeaponLooks.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

engine::GameObject& WeaponPiece(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                                const engine::Vector3& position, const engine::Vector3& euler) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMaterial(WeaponMaterial());
    r.castShadows = true;
    return o;
}

engine::Collider& SlicerTrigger(const std::string& name, engine::Transform* parent, const engine::Vector3& size,
                                const engine::Vector3& center) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    auto& body = o.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body goes where its parent takes it; a dynamic one would
    // fall away from the weapon.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    box.SetIsTrigger(true);
    return box;
}

// The enum value is the index into the table, so it must stay below 16. A slot holds a reference,
// not ownership: once its template is gone with the scene, get() gives null and the next call
// builds and stores a new one.
engine::ParticleSystem& EffectTemplate(EffectKind kind) {
    static std::array<engine::Ref<engine::ParticleSystem>, 16> made;
    auto& slot = made[static_cast<std::size_t>(kind)];
    if (engine::ParticleSystem* existing = slot.get()) return *existing;
    engine::GameObject& templ = engine::Engine::Current().CreateTemplate(std::string(EffectName(kind)) + "Template");
    auto& system = templ.AddComponent<engine::ParticleSystem>();
    ConfigureEffect(system, kind);
    slot = &system;
    return system;
}

}  // namespace content
