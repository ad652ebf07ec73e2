#include "content/characters/CharacterEffects.h"

#include "content/characters/CharacterLayers.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::Color;
using engine::ParticleSystem;

engine::GameObject& ArmourTemplate() {
    static engine::Ref<engine::GameObject> cache;
    if (engine::GameObject* made = cache.get()) return *made;
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("Armour");
    root.SetLayer(kArmourLayer);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1);
    engine::GameObject& mesh = engine::GameObject::Create("ArmourMesh", &root.transform());
    mesh.SetLayer(kArmourLayer);
    mesh.AddComponent<engine::MeshFilter>();
    mesh.AddComponent<engine::MeshRenderer>().castShadows = true;
    cache = &root;
    return root;
}

void ConfigureFireEffect(ParticleSystem& p) {
    p.shape = ParticleSystem::Shape::MeshSurface;
    p.looping = true;
    p.duration = 1;
    p.rateOverTime = 60;
    p.startLifetimeMin = 0.35f, p.startLifetimeMax = 0.7f;
    p.startSpeedMin = 0.2f, p.startSpeedMax = 0.6f;
    p.startSizeMin = 0.05f, p.startSizeMax = 0.11f;
    p.startColorA = Color{1.0f, 0.85f, 0.2f, 1};
    p.startColorB = Color{1.0f, 0.4f, 0.05f, 1};
    p.gravityModifier = -0.15f;  // flames rise
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
    p.colorOverLifetime.times = {0, 0.6f, 1};
    p.colorOverLifetime.colors = {Color{1, 0.9f, 0.3f, 1}, Color{1, 0.3f, 0.05f, 0.8f}, Color{0.3f, 0.1f, 0.05f, 0}};
    p.sizeOverLifetime.times = {0, 1};
    p.sizeOverLifetime.values = {1, 0.3f};
    p.blend = ParticleSystem::Blend::Additive;
    p.maxParticles = 200;
}

void ConfigureElectricityEffect(ParticleSystem& p) {
    p.shape = ParticleSystem::Shape::MeshSurface;
    p.looping = true;
    p.duration = 0.5f;
    p.rateOverTime = 90;
    p.startLifetimeMin = 0.05f, p.startLifetimeMax = 0.15f;
    p.startSpeedMin = 0.5f, p.startSpeedMax = 1.5f;
    p.startSizeMin = 0.02f, p.startSizeMax = 0.06f;
    p.startColorA = Color{0.6f, 0.9f, 1.0f, 1};
    p.startColorB = Color{1, 1, 1, 1};
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
    p.colorOverLifetime.times = {0, 1};
    p.colorOverLifetime.colors = {Color{0.8f, 0.95f, 1, 1}, Color{0.3f, 0.6f, 1, 0}};
    p.blend = ParticleSystem::Blend::Additive;
    p.round = false;
    p.maxParticles = 200;
}

engine::ParticleSystem& FireEffectTemplate() {
    static engine::Ref<ParticleSystem> cache;
    if (ParticleSystem* made = cache.get()) return *made;
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("FireEffect");
    auto& p = root.AddComponent<ParticleSystem>();
    ConfigureFireEffect(p);
    cache = &p;
    return p;
}

engine::ParticleSystem& ElectricityEffectTemplate() {
    static engine::Ref<ParticleSystem> cache;
    if (ParticleSystem* made = cache.get()) return *made;
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("ElectricityEffect");
    auto& p = root.AddComponent<ParticleSystem>();
    ConfigureElectricityEffect(p);
    cache = &p;
    return p;
}

}  // namespace content
