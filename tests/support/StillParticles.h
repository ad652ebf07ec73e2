#pragma once
// A particle system that emits `count` particles at once on its object and keeps them there, unmoving,
// for ten seconds: what culling and drawing tests look at.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

inline engine::ParticleSystem& StillParticles(const std::string& name, const engine::Vector3& at, float size, int count,
                                              engine::Color color = {1, 1, 1, 1},
                                              engine::ParticleSystem::SimulationSpace space = engine::ParticleSystem::SimulationSpace::Local) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetPosition(at);
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.simulationSpace = space;
    p.shape = engine::ParticleSystem::Shape::Point;
    p.rateOverTime = 0;
    p.startSpeedMin = p.startSpeedMax = 0;
    p.startLifetimeMin = p.startLifetimeMax = 10;
    p.startSizeMin = p.startSizeMax = size;
    p.startColorA = p.startColorB = color;
    p.Emit(count);
    return p;
}
