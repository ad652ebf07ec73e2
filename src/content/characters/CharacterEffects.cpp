/*
 * Builds the templates for flying armour and for the fire and electricity effects. Each getter
 * keeps its result in a static Ref and builds again when that Ref has gone empty, as after a scene
 * load. Callers should therefore ask again in a new scene instead of keeping the reference.
 */
#include "content/characters/CharacterEffects.h"

#include "characters/ArmourPiece.h"
#include "content/characters/CharacterLayers.h"
#include "content/looks/EffectLooks.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::ParticleSystem;

engine::GameObject& ArmourTemplate() {
    static engine::Ref<engine::GameObject> cache;
    if (engine::GameObject* made = cache.get()) return *made;
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("Armour");
    // The layer is set on the root and again on the mesh object. SetUpCharacterLayers switches off
    // collisions between this layer and the ragdoll's bones.
    root.SetLayer(kArmourLayer);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1);
    engine::GameObject& mesh = engine::GameObject::Create("ArmourMesh", &root.transform());
    mesh.SetLayer(kArmourLayer);
    // The filter gets no mesh here; it is filled with the broken skin piece's mesh later.
    mesh.AddComponent<engine::MeshFilter>();
    mesh.AddComponent<engine::MeshRenderer>().castShadows = true;
    root.AddComponent<game::ArmourPiece>();
    cache = &root;
    return root;
}

namespace {
// A looping effect whose particles are born on the surface of the mesh it is pointed at.
ParticleSystem& SurfaceEffectTemplate(const char* name, EffectKind kind) {
    engine::GameObject& root = engine::Engine::Current().CreateTemplate(name);
    auto& p = root.AddComponent<ParticleSystem>();
    ConfigureEffect(p, kind);
    // Set after ConfigureEffect, so that the surface shape holds whatever shape the effect kind
    // brings. The mesh to cover is still to be given by the user of the effect.
    p.shape = ParticleSystem::Shape::MeshSurface;
    return p;
}
}  // namespace

engine::ParticleSystem& FireEffectTemplate() {
    static engine::Ref<ParticleSystem> cache;
    if (ParticleSystem* made = cache.get()) return *made;
    ParticleSystem& p = SurfaceEffectTemplate("FireEffect", EffectKind::Fire);
    cache = &p;
    return p;
}

engine::ParticleSystem& ElectricityEffectTemplate() {
    static engine::Ref<ParticleSystem> cache;
    if (ParticleSystem* made = cache.get()) return *made;
    ParticleSystem& p = SurfaceEffectTemplate("ElectricityEffect", EffectKind::Electricity);
    cache = &p;
    return p;
}

}  // namespace content
