/*
 * Assembles the moving and interactive course objects out of colliders, meshes and game
 * components. Each builder places a root, hangs visible or moving pieces under it as children,
 * copies the caller's values into the game component and returns the root. Where a component needs
 * to reach a piece, such as a beam, a set of blades or a label, the builder stores a pointer to
 * it, so those pieces must exist before they are wired in. Coins share one sparkle template, and
 * coin positions are computed separately from the coins themselves.
 */
#include "content/course/ObjectPrefabs.h"

#include <algorithm>
#include <string>

#include "characters/ClonePortal.h"
#include "content/PrefabKit.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "content/looks/CourseLooks.h"
#include "content/looks/EffectLooks.h"
#include "content/looks/ObjectLooks.h"
#include "level_objects/Coin.h"
#include "level_objects/Fan.h"
#include "level_objects/FanTube.h"
#include "level_objects/Ground.h"
#include "level_objects/JoystickDisablingOnPosition.h"
#include "level_objects/Laser.h"
#include "level_objects/Parachute.h"
#include "level_objects/Rotator.h"
#include "level_objects/ThickLaser.h"
#include "level_objects/TwistingPlatform.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextMesh.h"
#include "rewards/EulerRotater.h"

namespace content {

using game::Ground;

namespace {

// Offset and angles are relative to the parent, so a piece keeps its place when the root is moved
// or turned.
engine::GameObject& Child(const std::string& name, engine::GameObject& parent, const Vector3& local = Vector3(0),
                          const Vector3& euler = Vector3(0)) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

// A platform that moves under game code: a kinematic body, so what lands on it is carried along.
void Solid(engine::GameObject& o, const Vector3& size) {
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    o.AddComponent<Ground>(Ground::ObstaclesType::Ground);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
}

// The coin sparkle, made once per scene.
engine::ParticleSystem& CoinSparkleTemplate() {
    // Held as a Ref and tested on every call: once the template is gone the reference reads null
    // and a new one is made, where a plain static pointer would dangle.
    static engine::Ref<engine::ParticleSystem> cache;
    if (engine::ParticleSystem* made = cache.get()) return *made;
    engine::GameObject& templ = engine::Engine::Current().CreateTemplate("CoinSparkle");
    auto& sparkle = templ.AddComponent<engine::ParticleSystem>();
    ConfigureEffect(sparkle, EffectKind::Coin);
    cache = &sparkle;
    return sparkle;
}

}  // namespace

engine::GameObject& MakeLaser(const Vector3& position, const Vector3& euler, int kind, float distance, bool thick,
                              float radius, engine::Transform* parent) {
    engine::GameObject& o = Place(thick ? "ThickLaser" : "Laser", position, euler, parent);
    // A thick beam is drawn at 0.45 of its radius, with a floor so it never vanishes: radius 0.4
    // gives 0.18, radius 0 gives 0.0225. A thin laser ignores the radius.
    const float beamRadius = thick ? std::max(radius, 0.05f) * 0.45f : 0.035f;
    Show(Child("Emitter", o), LaserEmitterMesh(beamRadius), CourseMaterial(), true);
    game::Laser* laser = nullptr;
    if (thick) {
        auto& t = o.AddComponent<game::ThickLaser>();
        t._radius = radius;
        laser = &t;
    } else {
        laser = &o.AddComponent<game::Laser>();
    }
    // Clamped before the cast so that the type stays within 0 to 3: 7 becomes 3 and -1 becomes 0.
    laser->_type = static_cast<game::Laser::Type>(std::clamp(kind, 0, 3));
    laser->_distance = distance;
    // The beam: a core and its glow, one unit long, stretched by the laser to where the beam ends.
    engine::GameObject& beam = Child("Beam", o);
    // Only z is stretched, so a distance of 12 lengthens core and glow together without thickening
    // them.
    beam.transform().SetLocalScale({1, 1, distance});
    Show(Child("Core", beam), LaserCoreMesh(beamRadius), LaserCoreMaterial(kind));
    Show(Child("Glow", beam), LaserGlowMesh(beamRadius), LaserGlowMaterial(kind));
    laser->_beam = &beam.transform();
    // The sparks are a sibling of the laser, not a child, so they don't inherit its movement or
    // the beam's stretch. They start at the beam's full reach: from (0, 5, 0) facing +z with
    // distance 10, that is (0, 5, 10).
    engine::GameObject& sparks = engine::GameObject::Create("HitSparks", parent);
    sparks.transform().SetPosition(position + o.transform().forward() * distance);
    ConfigureLaserSparks(sparks.AddComponent<engine::ParticleSystem>(), kind);
    laser->_hitParticle = &sparks.transform();
    return o;
}

// The fan component sits on the blades child, which keeps the housing apart from what it acts on.
// Unlike the tube's fans, the housing gets no box collider or Ground marker here.
engine::GameObject& MakeFan(const Vector3& position, float radius, float speed, const Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = Place("Fan", position, euler, parent);
    Show(o, FanHousingMesh(radius), CourseMaterial(), true);
    engine::GameObject& blades = Child("Blades", o);
    Show(blades, FanBladesMesh(radius), CourseMaterial());
    blades.AddComponent<game::Fan>()._speed = speed;
    return o;
}

engine::GameObject& MakeFanTube(const Vector3& position, int fans, float spacing, float height, float radius, float power,
                                float yaw, engine::Transform* parent) {
    engine::GameObject& o = Place("FanTube", position, {0, yaw, 0}, parent);
    auto& tube = o.AddComponent<game::FanTube>();
    tube._distance = height;
    tube._radius = radius;
    tube._power = power;
    // A count of zero or less still builds one fan.
    const int n = std::max(fans, 1);
    for (int i = 0; i < n; ++i) {
        // Centres the row on the root: three fans 2 apart stand at -2, 0 and 2, two at -1 and 1,
        // and a single one at 0.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * spacing;
        engine::GameObject& housing = Child("Fan" + std::to_string(i), o, {x, 0, 0});
        Show(housing, FanHousingMesh(radius), CourseMaterial(), true);
        housing.AddComponent<engine::BoxCollider>().SetSize({radius * 2 + 0.5f, 0.35f, radius * 2 + 0.5f});
        housing.AddComponent<Ground>(Ground::ObstaclesType::Ground);
        engine::GameObject& blades = Child("Blades", housing, {0, 0.08f, 0});
        Show(blades, FanBladesMesh(radius), CourseMaterial());
        tube._points.emplace_back(&blades.transform());
        // Radius and height are the same values the tube was given, so the visible air matches its
        // settings; change them together.
        ConfigureAirColumn(Child("Air", housing, {0, 0.2f, 0}).AddComponent<engine::ParticleSystem>(), radius, height);
    }
    return o;
}

engine::GameObject& MakeRotatingPlatform(const Vector3& position, const Vector3& size, float speed, const Vector3& euler,
                                         engine::Transform* parent) {
    engine::GameObject& o = Place("RotatingPlatform", position, euler, parent);
    Solid(o, size);
    Show(o, TurningPlatformMesh(size), CourseMaterial(), true);
    o.AddComponent<game::Rotator>()._speed = speed;
    return o;
}

// Differs from the rotating platform in taking a speed per axis, through EulerRotater instead of
// Rotator.
engine::GameObject& MakeSpinningPlatform(const Vector3& position, const Vector3& size, const Vector3& speed,
                                         const Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = Place("SpinningPlatform", position, euler, parent);
    Solid(o, size);
    Show(o, TurningPlatformMesh(size), CourseMaterial(), true);
    o.AddComponent<game::EulerRotater>().SetSpeed(speed);
    return o;
}

// The collider and kinematic body are on the top, while the twisting component is on the root
// above both pieces. The top is raised by half its thickness, so its underside meets the root's
// position: thickness 0.4 puts its centre at 0.2.
engine::GameObject& MakeTwistingPlatform(const Vector3& position, const Vector3& size, float speed, engine::Transform* parent) {
    engine::GameObject& o = Place("TwistingPlatform", position, Vector3(0), parent);
    engine::GameObject& top = Child("Top", o, {0, size.y / 2, 0});
    Solid(top, size);
    Show(top, TurningPlatformMesh(size), CourseMaterial(), true);
    engine::GameObject& pillar = Child("Pillar", o);
    Show(pillar, PillarMesh(2), CourseMaterial(), true);
    o.AddComponent<game::TwistingPlatform>()._speed = speed;
    return o;
}

engine::GameObject& MakeCoin(const Vector3& position, engine::Transform* parent) {
    engine::GameObject& o = Place("Coin", position, Vector3(0), parent);
    auto& trigger = o.AddComponent<engine::SphereCollider>();
    // Wider than the 0.4 coin mesh, so a near miss still collects it.
    trigger.SetRadius(0.55f);
    trigger.SetIsTrigger(true);
    o.AddComponent<game::Coin>()._coinPickVFX = &CoinSparkleTemplate();
    engine::GameObject& look = Child("Look", o);
    Show(look, CoinMesh(0.4f), CourseMaterial(), true);
    // Spins only the look, leaving the root and its trigger unturned.
    look.AddComponent<game::Rotator>()._speed = 150;
    return o;
}

// Spaces points evenly from start to end, both included, and lifts them along a parabola that is
// zero at the ends and arcHeight in the middle. With five points and a height of 2 the lifts are
// 0, 1.5, 2, 1.5, 0. A count of zero or less gives an empty list.
std::vector<Vector3> CoinLinePoints(const Vector3& start, const Vector3& end, int count, float arcHeight) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        // A single coin goes to the middle at full height, which also avoids dividing by zero.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
        out.push_back(start + (end - start) * t + Vector3(0, arcHeight * 4 * t * (1 - t), 0));
    }
    return out;
}

engine::GameObject& MakeParachute(const Vector3& position, float radius, float force, engine::Transform* parent) {
    engine::GameObject& o = Place("Parachute", position, Vector3(0), parent);
    Show(Child("Canopy", o), ParachuteMesh(radius), CourseMaterial(), true);
    // The trigger fills the space under the canopy down to the harness.
    auto& trigger = o.AddComponent<engine::BoxCollider>();
    // With radius 2 the box is 3.6 by 2.4 by 3.6 and its centre is 0.6 down, so it reaches from
    // 0.6 above the root to 1.8 below. The Centre child, 1 below, lies inside it.
    trigger.SetSize({radius * 1.8f, radius * 1.2f, radius * 1.8f});
    trigger.SetCenter({0, -radius * 0.3f, 0});
    trigger.SetIsTrigger(true);
    auto& chute = o.AddComponent<game::Parachute>();
    chute._force = force;
    chute._centre = &Child("Centre", o, {0, -radius * 0.5f, 0}).transform();
    return o;
}

// Has no rigidbody, unlike the moving platforms, so it is a fixed collider. The Ground marker and
// the joystick component share the collider's object.
engine::GameObject& MakeDropSurface(const Vector3& position, const Vector3& size, const Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = Place("DropSurface", position, euler, parent);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    o.AddComponent<Ground>(Ground::ObstaclesType::Ground);
    o.AddComponent<game::JoystickDisablingOnPosition>();
    Show(o, DropSurfaceMesh(size), CourseMaterial(), true);
    return o;
}

engine::GameObject& MakeClonePortal(const Vector3& position, int count, float radius, engine::Transform* parent) {
    engine::GameObject& o = Place("ClonePortal", position, Vector3(0), parent);
    Show(Child("Ring", o), ClonePortalMesh(radius), CourseMaterial(), true);
    auto& trigger = o.AddComponent<engine::BoxCollider>();
    // Sides are 0.9 of the ring's diameter, so radius 1.5 gives 2.7 across, and it reaches 0.3
    // above and below the ring's plane.
    trigger.SetSize({radius * 1.8f, 0.6f, radius * 1.8f});
    trigger.SetIsTrigger(true);
    auto& portal = o.AddComponent<game::ClonePortal>();
    portal._collider = &trigger;
    portal._count = count;
    portal._clone = &PlayerCloneTemplate();
    // The label stands over the ring's far side, leaning back towards the camera above and behind.
    engine::GameObject& label = Child("Label", o, {0, 0.9f, radius + 0.3f}, {35, 0, 0});
    auto& text = label.AddComponent<engine::TextMesh>();
    text.characterSize = 1.5f;
    text.depth = 0.2f;
    text.color = {0.35f, 0.95f, 1, 1};
    label.AddComponent<engine::MeshRenderer>().SetMaterial(PortalLabelMaterial());
    // No text is set here; the portal holds the label through this pointer, along with its
    // trigger, count and clone template.
    portal._text = &text;
    return o;
}

}  // namespace content
