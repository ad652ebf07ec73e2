/*
 * Turns an effect kind into the full set of numbers for one ParticleSystem, and can build a ready
 * object around it. Control runs one way: CreateEffect makes the object, ConfigureSurfaceEffect
 * asks ConfigureEffect for the look, and ConfigureEffect lays down Base before its switch
 * overrides what the kind needs. Attaching to a mesh comes last, because Base resets the emitter
 * shape and clears the renderer. Nothing is remembered between calls, so one system can be passed
 * again with another kind. EffectName and EffectLoops answer for a kind without a system and are
 * kept in step with the switch by hand.
 */
#include "content/looks/EffectLooks.h"

#include "platform/engine/Log.h"

namespace content {

namespace {

using engine::Color;
using PS = engine::ParticleSystem;

// Every setting back to a quiet one-shot base, so a configuration never inherits another's values.
void Base(PS& p) {
    p.duration = 1;
    p.looping = false;
    p.playOnAwake = true;
    // Minimum and maximum are set as a pair, so a kind that leaves a range alone gets one fixed
    // value and not a leftover end.
    p.startLifetimeMin = p.startLifetimeMax = 1;
    p.startSpeedMin = p.startSpeedMax = 1;
    p.startSizeMin = p.startSizeMax = 0.1f;
    p.startColorA = p.startColorB = {1, 1, 1, 1};
    p.gravityModifier = 0;
    p.drag = 0;
    p.maxParticles = 200;
    p.simulationSpace = PS::SimulationSpace::World;
    p.useUnscaledTime = false;
    // With no rate and no bursts nothing is emitted: each kind has to supply one or the other, and
    // a value outside the switch ends up as a system that stays empty.
    p.rateOverTime = 0;
    p.bursts.clear();
    p.shape = PS::Shape::Sphere;
    p.radius = 0.1f;
    p.angle = 25;
    p.boxSize = {1, 1, 1};
    // A system that last covered a mesh must not keep pointing at it once it is set up for another
    // kind.
    p.meshRenderer = nullptr;
    // The two lists run side by side: key times from 0 to 1 over a particle's life, then one value
    // for each time. White going from alpha 1 to 0 fades particles out and leaves the hue to the
    // start colours.
    p.colorOverLifetime = {{0, 1}, {{1, 1, 1, 1}, {1, 1, 1, 0}}};
    p.sizeOverLifetime = {};
    p.blend = PS::Blend::Alpha;
    p.round = true;
}

// Writes both ends as given, without sorting them, so `a` has to be the smaller.
void Range(float& lo, float& hi, float a, float b) { lo = a, hi = b; }

}  // namespace

// The results are string literals, so the pointer stays valid for the whole run and is not to be
// freed. The switch has no default, which lets a compiler warn when a new kind lacks a case; the
// final return covers a value outside the enum.
const char* EffectName(EffectKind kind) {
    switch (kind) {
        case EffectKind::Hit: return "Hit";
        case EffectKind::Fall: return "Fall";
        case EffectKind::FallOnParachute: return "FallOnParachute";
        case EffectKind::Coin: return "Coin";
        case EffectKind::Blood: return "Blood";
        case EffectKind::Rain: return "Rain";
        case EffectKind::Explosion: return "Explosion";
        case EffectKind::PickUp: return "PickUp";
        case EffectKind::Fire: return "Fire";
        case EffectKind::Electricity: return "Electricity";
        case EffectKind::MuzzleFlash: return "MuzzleFlash";
        case EffectKind::Shards: return "Shards";
    }
    return "Effect";
}

// This must name the same kinds whose cases in ConfigureEffect set `looping`; a kind added in one
// place alone would be reported wrongly.
bool EffectLoops(EffectKind kind) {
    return kind == EffectKind::Rain || kind == EffectKind::Fire || kind == EffectKind::Electricity;
}

// A case need only set what differs from Base: Coin names no drag and so gets 0. In each one-shot
// kind the duration is at least the longest lifetime, so particles born at time 0 are gone when it
// ends: Hit runs 0.5 against 0.45, Blood 0.9 against 0.9. Keep that relation when stretching a
// lifetime.
void ConfigureEffect(PS& p, EffectKind kind) {
    Base(p);
    switch (kind) {
        case EffectKind::Hit:  // a bright spray of sparks where a part strikes
            p.duration = 0.5f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.25f, 0.45f);
            Range(p.startSpeedMin, p.startSpeedMax, 2.5f, 5.5f);
            Range(p.startSizeMin, p.startSizeMax, 0.07f, 0.15f);
            p.startColorA = {1, 1, 1, 1};
            p.startColorB = {1, 0.9f, 0.45f, 1};
            p.gravityModifier = 0.6f;
            p.drag = 3;
            // A single burst of 14 at time 0; the rate is still 0 from Base, so nothing follows
            // it.
            p.bursts = {{0, 14}};
            p.radius = 0.05f;
            // Times 0 and 1 with sizes 1 and 0.3, not two pairs of time and size: a spark shrinks
            // to 30 percent by its end.
            p.sizeOverLifetime = {{0, 1}, {1, 0.3f}};
            p.blend = PS::Blend::Additive;
            break;
        case EffectKind::Fall:  // a puff of dust round a landing
            p.duration = 1;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.6f, 1.0f);
            Range(p.startSpeedMin, p.startSpeedMax, 1.5f, 3.5f);
            Range(p.startSizeMin, p.startSizeMax, 0.18f, 0.35f);
            p.startColorA = {0.88f, 0.85f, 0.78f, 0.85f};
            p.startColorB = {0.7f, 0.68f, 0.64f, 0.7f};
            // Negative gravity lifts, so the dust hangs and rises a little while the strong drag
            // brakes its outward push.
            p.gravityModifier = -0.05f;
            p.drag = 4;
            p.bursts = {{0, 22}};
            p.shape = PS::Shape::Hemisphere;
            p.radius = 0.15f;
            p.colorOverLifetime = {{0, 0.6f, 1}, {{1, 1, 1, 0.9f}, {1, 1, 1, 0.6f}, {1, 1, 1, 0}}};
            p.sizeOverLifetime = {{0, 1}, {0.6f, 1.6f}};
            break;
        case EffectKind::FallOnParachute:  // a soft wide ring of dust
            p.duration = 1.3f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.8f, 1.3f);
            Range(p.startSpeedMin, p.startSpeedMax, 1.0f, 2.0f);
            Range(p.startSizeMin, p.startSizeMax, 0.25f, 0.5f);
            p.startColorA = {0.97f, 0.97f, 0.94f, 0.75f};
            p.startColorB = {0.85f, 0.88f, 0.95f, 0.6f};
            p.drag = 2.5f;
            p.bursts = {{0, 16}};
            p.shape = PS::Shape::Hemisphere;
            p.radius = 0.4f;
            // Puffs grow as they fade: the largest start size of 0.5 ends at about 0.5 * 1.8 =
            // 0.9.
            p.sizeOverLifetime = {{0, 1}, {0.7f, 1.8f}};
            break;
        case EffectKind::Coin:  // gold glints jumping up
            p.duration = 0.8f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.4f, 0.8f);
            Range(p.startSpeedMin, p.startSpeedMax, 1.5f, 3.5f);
            Range(p.startSizeMin, p.startSizeMax, 0.06f, 0.12f);
            p.startColorA = {1, 0.82f, 0.2f, 1};
            p.startColorB = {1, 0.96f, 0.6f, 1};
            p.gravityModifier = 0.8f;
            p.bursts = {{0, 18}};
            p.shape = PS::Shape::Cone;
            p.angle = 35;
            p.sizeOverLifetime = {{0, 1}, {1, 0}};
            p.blend = PS::Blend::Additive;
            p.round = false;
            break;
        case EffectKind::Blood:  // dark red droplets that fall
            p.duration = 0.9f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.5f, 0.9f);
            Range(p.startSpeedMin, p.startSpeedMax, 2, 5);
            Range(p.startSizeMin, p.startSizeMax, 0.05f, 0.11f);
            p.startColorA = {0.78f, 0.02f, 0.05f, 1};
            p.startColorB = {0.5f, 0, 0.02f, 1};
            p.gravityModifier = 1.2f;
            p.drag = 0.5f;
            p.bursts = {{0, 26}};
            p.radius = 0.08f;
            // Alpha holds until 70 percent of the life and fades in the rest, so a droplet living
            // 0.9 s starts to fade at 0.63 s.
            p.colorOverLifetime = {{0, 0.7f, 1}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}}};
            p.sizeOverLifetime = {{0, 1}, {1, 0.6f}};
            break;
        case EffectKind::Rain:  // the winner's confetti, drifting down over a 5 m square
            p.looping = true;
            Range(p.startLifetimeMin, p.startLifetimeMax, 2.5f, 3.5f);
            Range(p.startSpeedMin, p.startSpeedMax, 0, 0.3f);
            Range(p.startSizeMin, p.startSizeMax, 0.07f, 0.13f);
            // Kept near white so that the colour keys below decide the hue.
            p.startColorA = {1, 1, 1, 1};
            p.startColorB = {0.9f, 0.9f, 0.9f, 1};
            p.gravityModifier = 0.15f;
            p.drag = 1;
            // At 70 a second and lifetimes of 2.5 to 3.5 s about 210 pieces are alive, and up to
            // 245. The base cap of 200 would thin the shower.
            p.maxParticles = 400;
            p.rateOverTime = 70;
            p.shape = PS::Shape::Box;
            p.boxSize = {5, 0.2f, 5};
            // The hue turns as a piece falls, so the shower is every colour at once.
            p.colorOverLifetime = {{0, 0.25f, 0.5f, 0.75f, 0.92f, 1},
                                   {{1, 0.3f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.9f, 0.4f, 1},
                                    {0.3f, 0.6f, 1, 1}, {0.9f, 0.4f, 1, 1}, {0.9f, 0.4f, 1, 0}}};
            p.round = false;
            break;
        case EffectKind::Explosion:  // a fireball that rolls into smoke
            p.duration = 1.2f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.5f, 1.1f);
            Range(p.startSpeedMin, p.startSpeedMax, 3, 8);
            Range(p.startSizeMin, p.startSizeMax, 0.5f, 1.0f);
            p.startColorA = {1, 0.9f, 0.4f, 1};
            p.startColorB = {1, 0.55f, 0.15f, 1};
            p.gravityModifier = -0.1f;
            p.drag = 3.5f;
            p.bursts = {{0, 45}};
            p.radius = 0.4f;
            // The glow has turned to dark grey by 0.6 of the life. This relies on the alpha blend
            // left by Base: additive blending can only brighten what lies behind, so dark smoke
            // would not show.
            p.colorOverLifetime = {{0, 0.3f, 0.6f, 1},
                                   {{1, 1, 1, 1}, {1, 0.6f, 0.3f, 0.9f}, {0.35f, 0.32f, 0.3f, 0.6f}, {0.2f, 0.2f, 0.2f, 0}}};
            p.sizeOverLifetime = {{0, 0.5f, 1}, {0.6f, 1.5f, 1.2f}};
            break;
        case EffectKind::PickUp:  // a rising ring of glints
            p.duration = 0.9f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.5f, 0.9f);
            Range(p.startSpeedMin, p.startSpeedMax, 1, 2.5f);
            Range(p.startSizeMin, p.startSizeMax, 0.08f, 0.16f);
            p.startColorA = {0.4f, 1, 0.9f, 1};
            p.startColorB = {1, 1, 1, 1};
            p.gravityModifier = -0.3f;
            p.bursts = {{0, 24}};
            p.shape = PS::Shape::Cone;
            p.angle = 70;
            p.radius = 0.3f;
            p.sizeOverLifetime = {{0, 1}, {1, 0}};
            p.blend = PS::Blend::Additive;
            break;
        case EffectKind::Fire:  // flames licking up off a surface
            // Alpha-blended and saturated: additive flames wash out to white on the bright sky and tiles.
            p.looping = true;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.35f, 0.7f);
            Range(p.startSpeedMin, p.startSpeedMax, 0.15f, 0.5f);
            Range(p.startSizeMin, p.startSizeMax, 0.12f, 0.24f);
            p.startColorA = {1, 0.86f, 0.15f, 1};
            p.startColorB = {1, 0.42f, 0.05f, 1};
            p.gravityModifier = -0.4f;
            p.drag = 1;
            p.maxParticles = 300;
            // 110 a second, living 0.7 s at the longest, is at most about 77 flames at once, well
            // under the cap of 300.
            p.rateOverTime = 110;
            // Radius of the base sphere, which is what emits when no surface is given.
            p.radius = 0.15f;
            p.colorOverLifetime = {{0, 0.45f, 0.8f, 1},
                                   {{1, 1, 1, 0.95f}, {1, 0.55f, 0.25f, 0.9f}, {0.7f, 0.12f, 0.04f, 0.6f}, {0.25f, 0.05f, 0.02f, 0}}};
            p.sizeOverLifetime = {{0, 0.3f, 1}, {0.7f, 1, 0.25f}};
            break;
        case EffectKind::Electricity:  // short blue sparks crackling over a surface
            p.looping = true;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.05f, 0.14f);
            Range(p.startSpeedMin, p.startSpeedMax, 1.2f, 3);
            Range(p.startSizeMin, p.startSizeMax, 0.025f, 0.05f);
            p.startColorA = {0.1f, 0.55f, 1, 1};
            p.startColorB = {0.85f, 0.97f, 1, 1};
            p.maxParticles = 300;
            // The high rate makes up for the tiny lifetimes: 240 a second at an average of 0.095 s
            // keeps only about 23 sparks alive, each gone almost at once.
            p.rateOverTime = 240;
            p.radius = 0.15f;
            p.colorOverLifetime = {{0, 0.6f, 1}, {{1, 1, 1, 1}, {1, 1, 1, 0.9f}, {1, 1, 1, 0}}};
            p.round = false;
            break;
        case EffectKind::MuzzleFlash:  // a short cone of flame out of a barrel (along +z), then a wisp of smoke
            p.duration = 0.35f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.06f, 0.16f);
            Range(p.startSpeedMin, p.startSpeedMax, 3, 7);
            Range(p.startSizeMin, p.startSizeMax, 0.08f, 0.2f);
            p.startColorA = {1, 0.95f, 0.6f, 1};
            p.startColorB = {1, 0.6f, 0.1f, 1};
            p.drag = 6;
            // Six more particles trail the first 18 by 0.04 s. The last is gone by 0.04 + 0.16 =
            // 0.2 s, inside the duration of 0.35.
            p.bursts = {{0, 18}, {0.04f, 6}};
            // Local space carries the flash along with the barrel; in the world space set by Base
            // a moving weapon would leave it behind.
            p.simulationSpace = PS::SimulationSpace::Local;
            p.shape = PS::Shape::Cone;
            p.angle = 14;
            p.radius = 0.02f;
            p.colorOverLifetime = {{0, 0.5f, 1}, {{1, 1, 1, 1}, {1, 0.7f, 0.4f, 0.8f}, {0.5f, 0.5f, 0.5f, 0}}};
            p.sizeOverLifetime = {{0, 1}, {0.8f, 0.4f}};
            p.blend = PS::Blend::Additive;
            break;
        case EffectKind::Shards:  // where a weapon cuts or shoots a part: chips of bone and plastic, no blood
            p.duration = 0.8f;
            Range(p.startLifetimeMin, p.startLifetimeMax, 0.45f, 0.8f);
            Range(p.startSpeedMin, p.startSpeedMax, 2.5f, 5.5f);
            Range(p.startSizeMin, p.startSizeMax, 0.04f, 0.09f);
            p.startColorA = {0.93f, 0.91f, 0.83f, 1};
            p.startColorB = {0.62f, 0.66f, 0.74f, 1};
            p.gravityModifier = 1;
            p.drag = 1;
            p.bursts = {{0, 20}};
            p.radius = 0.06f;
            p.colorOverLifetime = {{0, 0.75f, 1}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}}};
            p.sizeOverLifetime = {{0, 1}, {1, 0.5f}};
            p.round = false;
            break;
    }
}

void ConfigureSurfaceEffect(PS& p, EffectKind kind, engine::MeshRenderer* surface) {
    ConfigureEffect(p, kind);
    if (kind != EffectKind::Fire && kind != EffectKind::Electricity) return;
    // A missing surface does not stop the effect: the sphere of radius 0.15 chosen by
    // ConfigureEffect stays in force.
    if (!surface) {
        engine::Log::Debug(EffectName(kind), " effect: no surface to cover, emitting from its own place");
        return;
    }
    p.SetMeshShape(surface);
}

// Activation is what starts playback, through the `playOnAwake` set in Base, so the order is
// create, deactivate, configure, then activate. With `active` false the last step is left to the
// caller.
engine::GameObject& CreateEffect(EffectKind kind, engine::Transform* parent, bool active, engine::MeshRenderer* surface) {
    engine::GameObject& o = engine::GameObject::Create(EffectName(kind), parent);
    // Configured while inactive, so enabling it starts the effect from its beginning.
    o.SetActive(false);
    ConfigureSurfaceEffect(o.AddComponent<PS>(), kind, surface);
    if (active) o.SetActive(true);
    return o;
}

}  // namespace content
