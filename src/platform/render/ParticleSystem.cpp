/*
 * Simulates particles on the CPU. Simulate ages and moves the live ones, then works out how many
 * the time step should add and passes that through Emit to EmitOne, which picks a start by shape.
 * Play and Stop only set flags, the cycle clock and the particle list. Positions and velocities
 * are stored in the object's frame or in the world, depending on simulationSpace, and
 * WorldPosition hides the difference. Random values within a system come from one stream, so
 * adding or reordering a draw changes every particle after it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace engine {

const std::vector<ParticleSystem*>& ParticleSystem::live() { return LiveList<ParticleSystem>::All(); }

static constexpr float kGravity = 9.81f;

// Linear between keys and held flat beyond both ends; times must ascend. Surplus entries in the
// longer list are ignored. With times 0, 0.5 and 1, t = 0.75 stops at the last key with k = 0.5,
// halfway between the last two colours.
Color ParticleSystem::Gradient::Evaluate(float t) const {
    std::size_t n = std::min(times.size(), colors.size());
    if (n == 0) return {};
    if (t <= times[0]) return colors[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= times[i]) {
            float span = times[i] - times[i - 1];
            // Keys at practically the same time make a step to the later one instead of a division
            // by almost zero.
            float k = span > 1e-6f ? (t - times[i - 1]) / span : 1;
            const Color &a = colors[i - 1], &b = colors[i];
            return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
        }
    }
    return colors[n - 1];
}

// Same lookup as the gradient's, but an empty curve gives 1, which leaves the size it multiplies
// unchanged.
float ParticleSystem::Curve::Evaluate(float t) const {
    std::size_t n = std::min(times.size(), values.size());
    if (n == 0) return 1;
    if (t <= times[0]) return values[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= times[i]) {
            float span = times[i] - times[i - 1];
            float k = span > 1e-6f ? (t - times[i - 1]) / span : 1;
            return values[i - 1] + (values[i] - values[i - 1]) * k;
        }
    }
    return values[n - 1];
}

// Each instance gets its own stream, drawn from the game's seeded source: clones differ, runs repeat.
void ParticleSystem::Awake() { Reseed(); }

// Takes one draw from the shared source, so the order in which systems awake decides which stream
// each gets.
void ParticleSystem::Reseed() { rng_.seed(static_cast<std::uint32_t>(Random::Range(1, INT_MAX))); }

void ParticleSystem::OnEnable() {
    listed_.Add(this);
    if (playOnAwake) {
        Clear();
        // Without this, Play would return early on a system still marked as playing and keep its
        // old clock.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    listed_.Remove(this);
    // Particles don't survive a disable; without playOnAwake the system comes back empty and
    // stopped.
    Stop(true);
}

void ParticleSystem::Fields(FieldVisitor& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetimeMin", startLifetimeMin);
    f("startLifetimeMax", startLifetimeMax);
    f("startSpeedMin", startSpeedMin);
    f("startSpeedMax", startSpeedMax);
    f("startSizeMin", startSizeMin);
    f("startSizeMax", startSizeMax);
    f("startColorA", startColorA);
    f("startColorB", startColorB);
    f("gravityModifier", gravityModifier);
    f("drag", drag);
    f("maxParticles", maxParticles);
    f("simulationSpace", simulationSpace);
    f("useUnscaledTime", useUnscaledTime);
    f("rateOverTime", rateOverTime);
    std::size_t n = bursts.size();
    if (f.BeginList("bursts", n)) {
        // Sized before the entries are visited, so a visitor that changed n finds one burst for
        // each.
        bursts.resize(n);
        for (auto& b : bursts) {
            f("time", b.time);
            f("count", b.count);
        }
        f.EndList();
    }
    f("shape", shape);
    f("radius", radius);
    f("angle", angle);
    f("boxSize", boxSize);
    f("meshRenderer", meshRenderer);
    f("colorOverLifetime.times", colorOverLifetime.times);
    f("colorOverLifetime.colors", colorOverLifetime.colors);
    f("sizeOverLifetime.times", sizeOverLifetime.times);
    f("sizeOverLifetime.values", sizeOverLifetime.values);
    f("blend", blend);
    f("round", round);
}

void ParticleSystem::Play() {
    // Does nothing while emitting. A one-shot that has finished emitting but still has live
    // particles starts a new cycle and keeps them.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

// Without clear, the live particles stay and fade out, since Simulate ages them whatever the flags
// say.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Never loop past what fits: a huge rate or burst must not stall the frame.
    int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    // With maxParticles 100 and 90 alive, a count of 50 emits 10. If maxParticles was lowered
    // below the live count, room is negative and nothing is emitted.
    for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::SetMeshShape(MeshRenderer* renderer) {
    meshRenderer = Ref<MeshRenderer>(renderer);
    shape = Shape::MeshSurface;
    // Forgets which mesh the area table was built for.
    meshKey_ = 0;
}

float ParticleSystem::Uniform(float a, float b) {
    // An empty or reversed range gives a and takes nothing from the stream.
    if (b <= a) return a;
    float u = static_cast<float>(rng_() - std::minstd_rand::min()) /
              static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return a + (b - a) * u;
}

// Picks a world-space point spread evenly over the mesh's surface, with the normal there. Returns
// false, leaving both outputs untouched, when there is no mesh or it has no area.
bool ParticleSystem::SampleMesh(Vector3& position, Vector3& normal) {
    MeshRenderer* r = meshRenderer.get();
    Mesh* m = r ? r->mesh() : nullptr;
    if (!m || m->triangleCount() == 0) return false;
    // The table of running areas is rebuilt only when this key changes, so an edit to the mesh has
    // to show in its version.
    std::uint64_t key = m->id() * 1000003u + m->version();
    if (key != meshKey_) {
        meshKey_ = key;
        areaSums_.clear();
        float sum = 0;
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            std::uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            float area = 0;
            // A triangle with an index out of range still adds an entry, of area zero, so that
            // entry k remains triangle k.
            if (a < m->positions.size() && b < m->positions.size() && c < m->positions.size())
                area = 0.5f * glm::length(glm::cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]));
            sum += area;
            areaSums_.push_back(sum);
        }
    }
    if (areaSums_.empty() || areaSums_.back() <= 0) return false;
    // Areas 1 and 3 give the sums 1 and 4: a pick of 2.5 lands on the second triangle, which is
    // chosen three times as often.
    float pick = Uniform(0, areaSums_.back());
    auto tri = static_cast<std::size_t>(std::lower_bound(areaSums_.begin(), areaSums_.end(), pick) - areaSums_.begin());
    tri = std::min(tri, areaSums_.size() - 1);
    const Vector3& a = m->positions[m->indices[tri * 3]];
    const Vector3& b = m->positions[m->indices[tri * 3 + 1]];
    const Vector3& c = m->positions[m->indices[tri * 3 + 2]];
    float u = Uniform(0, 1), v = Uniform(0, 1);
    // Folds the far half of the parallelogram back onto the triangle: 0.8 and 0.6 become 0.2 and
    // 0.4.
    if (u + v > 1) u = 1 - u, v = 1 - v;
    Matrix4 toWorld = r->RenderMatrix();  // a skinned piece sits at its bone
    position = Vector3(toWorld * Vector4(a + (b - a) * u + (c - a) * v, 1));
    // The inverse transpose keeps the normal perpendicular to the surface under uneven scale.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    normal = math::Normalized(nm * glm::cross(b - a, c - a));
    return true;
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    Particle p;
    // Position and direction in the object's local frame, or directly in the world for the mesh shape.
    Vector3 pos(0), dir(0, 1, 0);
    bool world = false;
    auto randomUnit = [&] {
        // An even height and an even angle spread directions evenly over the sphere, without
        // crowding at the poles.
        float z = Uniform(-1, 1), a = Uniform(0, 2 * math::kPi), s = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vector3(s * std::cos(a), z, s * std::sin(a));
    };
    switch (shape) {
        case Shape::Point: dir = randomUnit(); break;
        case Shape::Sphere:
        case Shape::Hemisphere: {
            dir = randomUnit();
            if (shape == Shape::Hemisphere) dir.y = std::fabs(dir.y);
            // The cube root fills the volume evenly: an eighth of the particles lie within half
            // the radius, as that holds an eighth of the volume.
            pos = dir * radius * std::cbrt(Uniform(0, 1));
            break;
        }
        case Shape::Cone: {
            // The square root fills the disc evenly: a draw of 0.25 gives half the radius, and
            // with an angle of 30 the tilt there is 15 degrees.
            float a = Uniform(0, 2 * math::kPi), r = std::sqrt(Uniform(0, 1));
            Vector3 radial(std::cos(a), 0, std::sin(a));
            pos = radial * (r * radius);
            float tilt = r * angle * math::kDeg2Rad;  // the rim sprays widest
            dir = Vector3(0, std::cos(tilt), 0) + radial * std::sin(tilt);
            break;
        }
        case Shape::Box:
            pos = Vector3(Uniform(-0.5f, 0.5f) * boxSize.x, Uniform(-0.5f, 0.5f) * boxSize.y,
                          Uniform(-0.5f, 0.5f) * boxSize.z);
            break;
        case Shape::MeshSurface: {
            Vector3 n;
            // If sampling fails, the particle starts at the object's origin and heads up its y
            // axis, handled as local below.
            if (SampleMesh(pos, n)) {
                dir = n;
                world = true;
            }
            break;
        }
    }
    float speed = Uniform(startSpeedMin, startSpeedMax);
    Matrix4 toWorld = transform().localToWorldMatrix();
    // Converts only when the sampled frame differs from the one particles are stored in.
    if (world) {
        if (simulationSpace == SimulationSpace::Local) {
            Matrix4 toLocal = glm::inverse(toWorld);
            pos = Vector3(toLocal * Vector4(pos, 1));
            dir = math::Normalized(glm::mat3(toLocal) * dir);
        }
    } else if (simulationSpace == SimulationSpace::World) {
        pos = Vector3(toWorld * Vector4(pos, 1));
        // Rotation alone, so the object's scale spreads the start positions but doesn't change the
        // speed.
        dir = math::Normalized(transform().rotation() * dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    // The floor keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(Uniform(startLifetimeMin, startLifetimeMax), 1e-3f);
    p.startSize = Uniform(startSizeMin, startSizeMax);
    float k = Uniform(0, 1);
    const Color &a = startColorA, &b = startColorB;
    p.startColor = {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
    p.rotation = Uniform(0, 2 * math::kPi);
    // Set here because Simulate emits after its ageing pass, so a new particle is seen once before
    // that pass reaches it.
    Color c = colorOverLifetime.Evaluate(0);
    p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b, p.startColor.a * c.a};
    p.size = p.startSize * sizeOverLifetime.Evaluate(0);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float delta) {
    if (delta < 0) delta = 0;
    // 1. Age, move and fade the live particles.
    Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // Local velocities turn with the object, so gravity is turned the other way to keep pointing
    // down in the world.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
    float keep = std::max(0.0f, 1.0f - drag * delta);
    std::size_t out = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += delta;
        // Survivors are packed towards the front in their old order; out never passes i, so no
        // unread particle is overwritten.
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * delta) * keep;
        p.position += p.velocity * delta;
        float t = p.age / p.lifetime;
        Color c = colorOverLifetime.Evaluate(t);
        p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b, p.startColor.a * c.a};
        p.size = p.startSize * sizeOverLifetime.Evaluate(t);
        particles_[out++] = p;
    }
    particles_.resize(out);

    // 2. Emit what this step's slice of the cycle holds: bursts whose time falls in it, and the rate.
    if (emitting_) {
        float remaining = delta;
        float cycle = std::max(duration, 1e-3f);
        // A step may cross the cycle's end: from 0.8 in a looping cycle of 1, a delta of 0.5
        // covers 0.8 to 1, then 0 to 0.3.
        do {
            float from = time_, to = std::min(time_ + remaining, cycle);
            // Half-open slices [from, to) tile the cycle, so each burst fires once per cycle.
            for (const Burst& b : bursts) {
                float at = std::max(b.time, 0.0f);
                // The second case catches bursts timed at or past the cycle's end, which no
                // half-open slice holds: they fire in the slice that reaches the end.
                if ((at >= from && at < to) || (at >= cycle && to >= cycle && from < cycle)) Emit(b.count);
            }
            // The fraction is carried over, so low rates still emit: 10 a second at 0.016 s adds
            // 0.16 a step, and the seventh step emits the first particle.
            rateCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
            float whole = std::floor(rateCarry_);
            rateCarry_ -= whole;
            // Capped before the cast, since converting a float too large for an int is undefined.
            Emit(static_cast<int>(std::min(whole, 1e6f)));
            remaining -= to - from;
            time_ = to;
            if (time_ >= cycle) {
                if (!looping) {
                    emitting_ = false;
                    break;
                }
                time_ = 0;
            }
        } while (remaining > 1e-7f);
    }

    // 3. A finished one-shot stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    // Local particles follow the object as it moves, so this holds only for its current pose.
    return transform().TransformPoint(p.position);
}

}  // namespace engine
