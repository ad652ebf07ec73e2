#include "content/levels/FinishZone.h"

#include <cmath>
#include <string>

#include "content/PrefabKit.h"
#include "content/course/CoursePrefabs.h"
#include "content/levels/MultiplierSquare.h"
#include "content/looks/CourseLooks.h"
#include "content/looks/EffectLooks.h"
#include "content/looks/ShapeKit.h"
#include "flow/Cannon.h"
#include "flow/FinishPoint.h"
#include "level_objects/Flashing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::Vector3;

namespace {

engine::BoxCollider& Trigger(engine::GameObject& o, const Vector3& size, const Vector3& center = Vector3(0)) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.SetSize(size);
    c.SetCenter(center);
    c.SetIsTrigger(true);
    return c;
}

// The highlight of a hit ring or square: a bright unlit glow over a hidden default.
engine::MaterialPtr HiddenMaterial() {
    static engine::MaterialPtr m = [] {
        auto made = engine::Material::Create({1, 1, 1, 0}, true);
        made->name = "FinishHidden";
        return made;
    }();
    return m;
}
engine::MaterialPtr GlowMaterial() {
    static engine::MaterialPtr m = [] {
        auto made = engine::Material::Create({1, 0.97f, 0.75f, 0.75f}, true, true);
        made->name = "FinishGlow";
        return made;
    }();
    return m;
}

game::Flashing& Flasher(engine::GameObject& o, std::vector<engine::MaterialPtr> normal) {
    auto& f = o.AddComponent<game::Flashing>();
    f._defaultMaterials = std::move(normal);
    f._flashingMaterials = {GlowMaterial()};
    f._speed = 8;
    return f;
}

}  // namespace

game::FinishPoint& BuildFinishZone(float height, engine::Transform* parent) {
    // The arrival trigger is the zone's root: everything that falls to the finish floor enters it.
    engine::GameObject& root = engine::GameObject::Create("Finish", parent);
    root.SetTag("Finish");
    root.transform().SetPosition({0, height, 0});
    auto& finish = root.AddComponent<game::FinishPoint>();
    Trigger(root, {44, 3, 44}, {0, 1.5f, 0});

    // The floor under the target, the cannon and the squares, running on well past the last square:
    // a shot that bounces beyond it comes to rest there instead of falling for ever.
    MakeGroundSlab({0, height - 1, 45}, {48, 2, 146}, Vector3(0), &root.transform()).SetName("FinishFloor");

    // The target, and one glow per ring above it: index 0 outer, 1 middle, 2 centre.
    engine::GameObject& target = engine::GameObject::Create("FinishTarget", &root.transform());
    Show(target, FinishTargetMesh(), CourseMaterial());
    const float inner[3] = {kFinishRingRadii[1], kFinishRingRadii[0], 0};
    const float outer[3] = {kFinishRingRadii[2], kFinishRingRadii[1], kFinishRingRadii[0]};
    const char* names[3] = {"RingOuter", "RingMiddle", "RingCentre"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& ring = engine::GameObject::Create(names[i], &target.transform());
        ring.transform().SetLocalPosition({0, kFinishTargetHeight + 0.02f, 0});
        auto mesh = std::make_shared<engine::Mesh>(kit::Annulus(inner[i], outer[i], 0.02f, 48));
        Show(ring, mesh, HiddenMaterial());
        finish._circleFlashings.emplace_back(&Flasher(ring, {HiddenMaterial()}));
    }

    // A low kerb round the target keeps a landing body on it until the cannon is loaded.
    engine::GameObject& kerb = engine::GameObject::Create("FinishKerb", &root.transform());
    const int sides = 12;
    const float kerbRadius = kFinishRingRadii[2] + 1.2f;
    for (int i = 0; i < sides; ++i) {
        const float a = 360.0f * static_cast<float>(i) / sides;
        engine::GameObject& side = engine::GameObject::Create("Kerb" + std::to_string(i), &kerb.transform());
        side.transform().SetLocalEulerAngles({0, a, 0});
        side.transform().SetLocalPosition(side.transform().localRotation() * Vector3(0, 0.3f, kerbRadius));
        auto& c = side.AddComponent<engine::BoxCollider>();
        c.SetSize({2 * kerbRadius * std::tan(engine::math::kPi / sides) + 0.1f, 0.6f, 0.3f});
        Show(side, std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(c.size(), {0.93f, 0.93f, 0.96f, 1})),
             CourseMaterial());
    }
    finish._collidersToDisable = &kerb;

    // The squares along +z beyond the cannon, with their triggers and particle groups.
    const float muzzleZ = kCannonDistance + 0.5f;
    engine::GameObject& squares = engine::GameObject::Create("MultiplierSquares", &root.transform());
    engine::GameObject& triggers = engine::GameObject::Create("SquareTriggers", &root.transform());
    for (int i = 0; i < kSquareCount; ++i) {
        const float from = muzzleZ + kSquareEdges[i], to = muzzleZ + kSquareEdges[i + 1];
        const float length = to - from, middle = (from + to) * 0.5f;
        engine::GameObject& tile = engine::GameObject::Create("Square" + std::to_string(i), &squares.transform());
        tile.transform().SetLocalPosition({0, kMultiplierSquareHeight * 0.5f, middle});
        tile.transform().SetLocalScale({kSquareWidth / length, 1, 1});
        Show(tile, MultiplierSquareMesh(i, length), CourseMaterial());
        engine::GameObject& glow = engine::GameObject::Create("Glow", &tile.transform());
        glow.transform().SetLocalPosition({0, kMultiplierSquareHeight * 0.5f + 0.02f, 0});
        Show(glow, std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({length * 0.96f, 0.02f, length * 0.96f})),
             HiddenMaterial());
        finish._squareFlashings.emplace_back(&Flasher(glow, {HiddenMaterial()}));

        engine::GameObject& trigger = engine::GameObject::Create("SquareTrigger" + std::to_string(i), &triggers.transform());
        trigger.transform().SetLocalPosition({0, 0.75f, middle});
        Trigger(trigger, {kSquareWidth, 1.5f, length});
        trigger.AddComponent<MultiplierSquare>().Index = i;

        game::FinishParticles group;
        for (float side : {-0.35f, 0.35f}) {
            engine::GameObject& burst = CreateEffect(EffectKind::PickUp, &tile.transform(), false);
            burst.transform().SetLocalPosition({side * length, 0.3f, 0});
            group.Particles.emplace_back(&burst);
        }
        finish._particles.push_back(group);
    }
    triggers.SetActive(false);
    finish._triggerColliders = &triggers;

    engine::GameObject& rain = CreateEffect(EffectKind::Rain, &root.transform(), false);
    finish._rain = &rain;

    // Whoever misses the floor falls into the void and dies there.
    MakeDeathTrigger({0, height - 40, 20}, {600, 6, 600}, false, &root.transform()).SetName("FinishVoid");
    return finish;
}

CannonRig BuildCannon(float height, engine::Transform* parent) {
    CannonRig rig;
    engine::GameObject& root = engine::GameObject::Create("Cannon", parent);
    root.transform().SetPosition({0, height, kCannonDistance});
    auto& cannon = root.AddComponent<game::Cannon>();
    rig.cannon = &cannon;

    engine::GameObject& base = engine::GameObject::Create("CannonBase", &root.transform());
    Show(base, CannonBaseMesh(), CourseMaterial());
    auto& baseCollider = base.AddComponent<engine::BoxCollider>();
    baseCollider.SetSize({1.1f, 0.8f, 1.4f});
    baseCollider.SetCenter({0, 0.4f, -0.1f});

    // The barrel points along +z from its pivot; tilted up by the elevation (negative x turns +z up).
    engine::GameObject& tube = engine::GameObject::Create("CannonTube", &root.transform());
    tube.transform().SetLocalPosition({0, kCannonPivotHeight, 0});
    tube.transform().SetLocalEulerAngles({-kCannonElevation, 0, 0});
    Show(tube, CannonBarrelMesh(), CourseMaterial());
    cannon._tube = &tube;

    // The muzzle sits at the barrel's mouth; its up is the barrel's forward, the firing direction.
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &root.transform());
    const engine::Quaternion barrel = tube.transform().localRotation();
    muzzle.transform().SetLocalPosition(Vector3(0, kCannonPivotHeight, 0) + barrel * Vector3(0, 0, 1.65f));
    muzzle.transform().SetLocalRotation(barrel * engine::math::Euler(90, 0, 0));
    cannon._muzzle = &muzzle.transform();
    cannon._centrePoint = &muzzle.transform();
    engine::GameObject& flash = CreateEffect(EffectKind::Explosion, &muzzle.transform(), false);
    cannon._flashExplosion = &flash;

    // Watches the cannon from the side while the body flies in.
    engine::GameObject& view = engine::GameObject::Create("VirtualCameraCannonView", parent);
    view.transform().SetPosition({-7.5f, height + 3.5f, kCannonDistance - 4});
    rig.viewCamera = &view.AddComponent<engine::VirtualCamera>();
    rig.viewCamera->lookAt = &root.transform();
    rig.viewCamera->lookAtOffset = {0, 1.2f, 0};
    cannon._viewVirtualCamera = rig.viewCamera;
    // Rides along with the shot, from the side and a little behind.
    engine::GameObject& shot = engine::GameObject::Create("VirtualCameraCannonShot", parent);
    shot.transform().SetPosition({-10, height + 4, kCannonDistance - 6});
    rig.shotCamera = &shot.AddComponent<engine::VirtualCamera>();
    rig.shotCamera->followOffset = {-12, 3, -8};
    rig.shotCamera->damping = 0.35f;
    cannon._virtualCamera = rig.shotCamera;
    return rig;
}

}  // namespace content
