#pragma once
// What the weapon templates are assembled from: a template root carrying its weapon kind and an
// audio source, shown pieces, slicing triggers on their own kinematic bodies (so the hand's body never
// reports their touches), and the effect templates of the scene.
#include <string>

#include "combat/Weapon.h"
#include "content/looks/EffectLooks.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
class Collider;
}

namespace content {

// Where the hands hold: the weapon's local placement in a hand parent turns the model's +y (blades)
// and +z (barrels) so that they point up and forward with the arm raised in front.
inline constexpr engine::Vector3 kHeldEuler{90, 0, 0};

// A template root named `name` carrying the weapon `Kind` of `kind`, held by `part`, and an audio source.
template <class Kind>
Kind& WeaponRoot(const char* name, game::WeaponEquipper::Weapons kind, game::Weapon::ConnectableParts part) {
    engine::GameObject& root = engine::Engine::Current().CreateTemplate(name);
    root.AddComponent<engine::AudioSource>();
    auto& weapon = root.AddComponent<Kind>();
    weapon._weaponType = kind;
    weapon._partToConnect = part;
    weapon._rightHandLocalRotation = weapon._leftHandLocalRotation = kHeldEuler;
    return weapon;
}

// A shown piece under `parent`, drawn with the weapon material.
engine::GameObject& WeaponPiece(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                                const engine::Vector3& position = engine::Vector3(0),
                                const engine::Vector3& euler = engine::Vector3(0));
// A box trigger of `size` at `center` on a kinematic body of its own.
engine::Collider& SlicerTrigger(const std::string& name, engine::Transform* parent, const engine::Vector3& size,
                                const engine::Vector3& center);
// The scene's template of an effect kind, made on first use (templates die with their scene).
engine::ParticleSystem& EffectTemplate(EffectKind kind);

}  // namespace content
