#pragma once
// CPU-simulated billboard particles: bursts and continuous emission, start ranges, gravity, drag,
// colour and size over life, local or world space, and a mesh-covering shape that births particles
// on the surface of a renderer's mesh (fire, electricity). Simulated in the render system's Animate
// hook with scaled time, headless too, so logic that waits for an effect behaves the same without GL.
//
// Cone and hemisphere shapes emit along the object's local +y (up). Disabling the object stops and
// clears the effect; enabling it again restarts it when playOnAwake is set (how pooled effects replay).
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/LiveList.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    enum class SimulationSpace { Local, World };
    enum class Shape { Point, Sphere, Hemisphere, Cone, Box, MeshSurface };
    enum class Blend { Alpha, Additive };

    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 10;
    };
    // Piecewise linear over normalised life 0..1; no keys means constant white / 1.
    struct Gradient {
        std::vector<float> times;
        std::vector<Color> colors;
        Color Evaluate(float t) const;
    };
    struct Curve {
        std::vector<float> times;
        std::vector<float> values;
        float Evaluate(float t) const;
    };
    struct Particle {
        Vector3 position{0};  // in the simulation space
        Vector3 velocity{0};
        float age = 0, lifetime = 1;
        float startSize = 0.1f, size = 0.1f;
        Color startColor, color;
        float rotation = 0;  // radians, for the billboard
    };

    // Main.
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 3;
    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    Color startColorA{1, 1, 1, 1}, startColorB{1, 1, 1, 1};  // each particle picks between the two
    float gravityModifier = 0;  // times 9.81 m/s^2 downwards
    float drag = 0;             // fraction of speed lost per second
    int maxParticles = 500;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<Burst> bursts;
    // Shape.
    Shape shape = Shape::Cone;
    float radius = 0.1f;
    float angle = 25;  // cone half-angle, degrees
    Vector3 boxSize{1, 1, 1};
    Ref<MeshRenderer> meshRenderer;  // the surface for Shape::MeshSurface
    // Over life.
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;
    // Look.
    Blend blend = Blend::Alpha;
    bool round = true;  // soft discs; false draws squares

    void Play();
    // Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // Advances the simulation (the render system calls it every frame).
    void Simulate(float delta);
    // Points the mesh-covering shape at a renderer and re-reads its mesh.
    void SetMeshShape(MeshRenderer* renderer);
    // Draws its own stream from the game's source again, as waking does: a pooled copy taken for a
    // new use makes the draw a new instance would make.
    void Reseed();
    // Re-reads the mesh after it changed (skin swap, break).
    void UpdateMeshShape() { meshKey_ = 0; }

    // From Play until Stop, or for a non-looping system until its last particle died after the duration.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emitting or with live particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

    // Systems enabled on active objects.
    static const std::vector<ParticleSystem*>& live();

private:
    void EmitOne();
    bool SampleMesh(Vector3& position, Vector3& normal);
    float Uniform(float a, float b);

    std::vector<Particle> particles_;
    float time_ = 0;  // within the current cycle
    float rateCarry_ = 0;
    bool playing_ = false, emitting_ = false;
    LiveList<ParticleSystem> listed_;
    std::minstd_rand rng_{1};
    // Area-weighted triangle table of the mesh shape.
    std::uint64_t meshKey_ = 0;
    std::vector<float> areaSums_;
};

}  // namespace engine
