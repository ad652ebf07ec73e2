#include "content/course/CoursePrefabs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "combat/Fist.h"
#include "content/PrefabKit.h"
#include "content/looks/CourseLooks.h"
#include "level_objects/BreakObstacle.h"
#include "level_objects/DeathTrigger.h"
#include "level_objects/Glass.h"
#include "level_objects/Ground.h"
#include "level_objects/PhysicObstacl.h"
#include "level_objects/SawRing.h"
#include "level_objects/Spikes.h"
#include "level_objects/WoodRing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using game::Ground;

namespace {

// Beyond this distance from the camera a spike block draws its three-sided spikes.
constexpr float kSpikeDetailDistance = 18;
// Beyond this one a spike is two pixels wide, fogged, and reads as a speckle: one for every four.
constexpr float kSpikeSpeckleDistance = 150;
// Beyond this distance a loose glass block is a plain box: its bevel would be under three pixels.
constexpr float kGlassBlockDetailDistance = 40;

// A spike block's three levels of detail. Blocks of one size share them (a level has many alike), so
// the renderer draws those in view as one instanced call per level; they go when no block holds them.
struct SpikeLooks {
    engine::MeshPtr near, middle, far;
};

SpikeLooks SpikeLooksFor(const Vector3& size) {
    static std::map<std::array<float, 3>, std::array<std::weak_ptr<engine::Mesh>, 3>> made;
    auto& cached = made[{size.x, size.y, size.z}];
    SpikeLooks looks{cached[0].lock(), cached[1].lock(), cached[2].lock()};
    if (!looks.near || !looks.middle || !looks.far) {
        looks = {SpikeBlockMesh(size), SpikeBlockMesh(size, 3), SpikeBlockMesh(size, 3, 2)};
        cached = {looks.near, looks.middle, looks.far};
    }
    return looks;
}

engine::MeshCollider& MeshShape(engine::GameObject& o, const engine::Mesh& mesh, bool convex) {
    auto& c = o.AddComponent<engine::MeshCollider>();
    c.SetMesh(mesh.positions, std::vector<unsigned>(mesh.indices.begin(), mesh.indices.end()));
    c.SetConvex(convex);
    return c;
}

engine::BoxCollider& Box(engine::GameObject& o, const Vector3& size, const Vector3& center = Vector3(0)) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.SetSize(size);
    c.SetCenter(center);
    return c;
}

// A ground slab's look: static (merged into its material's batch), and solid below its tiles, so
// what lies wholly behind it is not drawn and the sky is not filled where it covers the screen.
void ShowSlab(engine::GameObject& o, const Vector3& size) {
    engine::MeshRenderer& look = Show(o, GroundSlabMesh(size), CourseMaterial());
    look.isStatic = true;
    look.occluder = GroundSlabBody(size);
}

// A loose piece held still until it is released: a kinematic body with a convex collider.
engine::GameObject& LoosePiece(const std::string& name, engine::Transform& parent, const Vector3& local,
                               const Vector3& euler, engine::MeshPtr mesh, engine::MaterialPtr material, float mass) {
    engine::GameObject& piece = engine::GameObject::Create(name, &parent);
    piece.transform().SetLocalPosition(local);
    piece.transform().SetLocalEulerAngles(euler);
    MeshShape(piece, *mesh, true);
    Show(piece, std::move(mesh), std::move(material));
    auto& body = piece.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    return piece;
}

}  // namespace

engine::GameObject& MakeGroundSlab(const Vector3& position, const Vector3& size, const Vector3& euler,
                                   engine::Transform* parent) {
    engine::GameObject& o = Place("GroundSlab", position, euler, parent);
    Box(o, size);
    o.AddComponent<Ground>(Ground::ObstaclesType::Ground);
    ShowSlab(o, size);
    return o;
}

engine::GameObject& MakeRamp(const Vector3& position, const Vector3& size, const Vector3& euler,
                             engine::Transform* parent) {
    engine::GameObject& o = Place("Ramp", position, euler, parent);
    engine::MeshPtr mesh = RampMesh(size);
    // A wedge is convex: as a hull a body clipping its edge is pushed out, never trapped inside.
    MeshShape(o, *mesh, true);
    o.AddComponent<Ground>(Ground::ObstaclesType::Ground);
    Show(o, mesh, CourseMaterial()).isStatic = true;
    return o;
}

engine::GameObject& MakeSawRing(const Vector3& position, float radius, int blades, float rotationSpeed,
                                const Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = Place("SawRing", position, euler, parent);
    Show(o, SawRingMesh(radius), CourseMaterial(), true);
    auto& ring = o.AddComponent<game::SawRing>();
    ring._rotationSpeed = rotationSpeed;
    // The blades fill the opening: a single one in the middle, or several around it.
    const int n = blades < 1 ? 1 : blades;
    const float bladeRadius = n == 1 ? radius * 0.9f : radius * std::sin(engine::math::kPi / static_cast<float>(n)) /
                                                           (1 + std::sin(engine::math::kPi / static_cast<float>(n)));
    const float orbit = n == 1 ? 0 : radius - bladeRadius;
    engine::MeshPtr bladeMesh = SawBladeMesh(bladeRadius);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * engine::math::kPi * static_cast<float>(i) / static_cast<float>(n);
        engine::GameObject& blade = engine::GameObject::Create("SawBlade" + std::to_string(i), &o.transform());
        blade.transform().SetLocalPosition({orbit * std::cos(a), 0, orbit * std::sin(a)});
        MeshShape(blade, *bladeMesh, true);
        blade.AddComponent<Ground>(Ground::ObstaclesType::Saw);
        Show(blade, bladeMesh, CourseMaterial(), true);
        ring._saws.emplace_back(&blade.transform());
    }
    return o;
}

engine::GameObject& MakeGlassStructure(const Vector3& position, const Vector3& size, int looseBlocks, int shards,
                                       const Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = Place("GlassStructure", position, euler, parent);
    Box(o, size);
    auto& glass = o.AddComponent<game::Glass>();
    auto& shell = o.AddComponent<game::BreakObstacle>();

    engine::GameObject& pane = engine::GameObject::Create("Pane", &o.transform());
    Show(pane, GlassPaneMesh(size), GlassMaterial());
    shell._firtsObject = &pane;

    // Shards tile the pane in a grid, hidden until the break.
    engine::GameObject& shardsParent = engine::GameObject::Create("Shards", &o.transform());
    const int n = shards < 0 ? 0 : shards;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    const int rows = std::max(1, (n + columns - 1) / columns);
    const float cellX = size.x / static_cast<float>(columns), cellZ = size.z / static_cast<float>(rows);
    for (int i = 0; i < n; ++i) {
        const Vector3 local{-size.x / 2 + cellX * (static_cast<float>(i % columns) + 0.5f), 0,
                            -size.z / 2 + cellZ * (static_cast<float>(i / columns) + 0.5f)};
        engine::GameObject& shard = LoosePiece("Shard" + std::to_string(i), shardsParent.transform(), local,
                                               {90, static_cast<float>(i * 37 % 360), 0},
                                               GlassShardMesh(std::min(cellX, cellZ), i), GlassMaterial(), 0.3f);
        shell._shards.emplace_back(&shard.transform());
    }
    shardsParent.SetActive(false);
    shell._shardsParent = &shardsParent;

    // Loose blocks stand on the pane.
    const float block = std::max(0.2f, std::min(size.x, size.z) / 4);
    // One mesh for all of them, so the renderer draws them together.
    const engine::MeshPtr blockMesh = GlassBlockMesh(Vector3(block));
    const engine::MeshPtr blockFar = GlassBlockMesh(Vector3(block), false);
    for (int i = 0; i < looseBlocks; ++i) {
        const float a = 2 * engine::math::kPi * static_cast<float>(i) / static_cast<float>(std::max(1, looseBlocks));
        const Vector3 local{std::cos(a) * size.x * 0.3f, size.y / 2 + block / 2, std::sin(a) * size.z * 0.3f};
        engine::GameObject& box = engine::GameObject::Create("GlassBlock" + std::to_string(i), &o.transform());
        box.transform().SetLocalPosition(local);
        Box(box, Vector3(block));
        engine::MeshRenderer& look = Show(box, blockMesh, GlassMaterial());
        look.lodMesh = blockFar;
        look.lodDistance = kGlassBlockDetailDistance;
        auto& body = box.AddComponent<engine::Rigidbody>();
        body.SetMass(2);
        body.SetIsKinematic(true);
        glass._boxes.emplace_back(&body);
    }
    return o;
}

engine::GameObject& MakeWoodRing(const Vector3& position, float radius, int shards, const Vector3& euler,
                                 engine::Transform* parent) {
    engine::GameObject& o = Place("WoodRing", position, euler, parent);
    engine::MeshPtr ringMesh = WoodRingMesh(radius);
    MeshShape(o, *ringMesh, false);
    o.AddComponent<game::WoodRing>();
    auto& shell = o.AddComponent<game::BreakObstacle>();

    engine::GameObject& whole = engine::GameObject::Create("Ring", &o.transform());
    Show(whole, ringMesh, CourseMaterial(), true).isStatic = true;
    shell._firtsObject = &whole;

    engine::GameObject& shardsParent = engine::GameObject::Create("Shards", &o.transform());
    for (int i = 0; i < shards; ++i) {
        const float a = 2 * engine::math::kPi * static_cast<float>(i) / static_cast<float>(std::max(1, shards));
        engine::GameObject& shard = LoosePiece("Plank" + std::to_string(i), shardsParent.transform(),
                                               {radius * std::cos(a), 0, radius * std::sin(a)},
                                               {0, -a * engine::math::kRad2Deg, 0},
                                               WoodShardMesh(2 * engine::math::kPi * radius / static_cast<float>(std::max(1, shards)), i),
                                               CourseMaterial(), 0.8f);
        shell._shards.emplace_back(&shard.transform());
    }
    shardsParent.SetActive(false);
    shell._shardsParent = &shardsParent;
    return o;
}

engine::GameObject& MakeSpikeBlock(const Vector3& position, const Vector3& size, float travel, const Vector3& euler,
                                   engine::Transform* parent) {
    engine::GameObject& o = Place("SpikeBlock", position, euler, parent);
    Box(o, size);
    o.AddComponent<Ground>(Ground::ObstaclesType::Ground);
    auto& spikes = o.AddComponent<game::Spikes>();
    // The spikes wait sunk into the block and pop up on the first hit.
    engine::GameObject& block = engine::GameObject::Create("Spikes", &o.transform());
    block.transform().SetLocalPosition({0, -travel, 0});
    const SpikeLooks looks = SpikeLooksFor(size);
    engine::MeshRenderer& look = Show(block, looks.near, CourseMaterial(), true);
    // Spike fields fill most of a level's view and most of its triangles; from afar a spike is a few
    // pixels, where three sides read as six.
    look.lodMesh = looks.middle;
    look.lodDistance = kSpikeDetailDistance;
    look.farLodMesh = looks.far;
    look.occluder = SpikeBaseBox(size);
    look.farLodDistance = kSpikeSpeckleDistance;
    spikes._spikes = &block.transform();
    spikes._activateLocalPosition = Vector3(0);
    return o;
}

engine::GameObject& MakePhysicObstacle(const Vector3& position, const Vector3& size, bool barrel, float mass,
                                       const Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = Place(barrel ? "Barrel" : "Crate", position, euler, parent);
    engine::MeshPtr mesh = barrel ? BarrelMesh(std::min(size.x, size.z) / 2, size.y) : CrateMesh(size);
    if (barrel)
        MeshShape(o, *mesh, true);
    else
        Box(o, size);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    o.AddComponent<Ground>(Ground::ObstaclesType::Ground);
    o.AddComponent<game::PhysicObstacl>();
    engine::MeshRenderer& look = Show(o, mesh, CourseMaterial(), true);
    if (!barrel) look.occluder = CrateBody(size);
    return o;
}

engine::GameObject& MakeDeathTrigger(const Vector3& position, const Vector3& size, bool visible,
                                     engine::Transform* parent) {
    engine::GameObject& o = Place("DeathTrigger", position, Vector3(0), parent);
    Box(o, size).SetIsTrigger(true);
    o.AddComponent<game::DeathTrigger>();
    Show(o, DeathTriggerMesh(size), DeathTriggerMaterial()).SetEnabled(visible);
    return o;
}

engine::GameObject& MakeSoftLanding(const Vector3& position, const Vector3& size, engine::Transform* parent) {
    engine::GameObject& o = Place("SoftLanding", position, Vector3(0), parent);
    auto& box = Box(o, size);
    box.SetFriction(1);
    // A catching surface: the parts that land here report nothing and break nothing.
    o.AddComponent<Ground>(Ground::ObstaclesType::Parachute);
    ShowSlab(o, size);
    return o;
}

namespace {
// The punch: the face shoots up along the pad's up axis and comes back, over and over once started.
std::shared_ptr<engine::AnimatorController> PunchController(float travel) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Punch";
    clip->length = 0.9f;
    clip->loop = true;
    clip->Move("Fist", 0, Vector3(0));
    clip->Move("Fist", 0.08f, Vector3(0, travel, 0));
    clip->Move("Fist", 0.3f, Vector3(0, travel, 0));
    clip->Move("Fist", 0.6f, Vector3(0));
    clip->Move("Fist", 0.9f, Vector3(0));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Punch", clip);
    return controller;
}
}  // namespace

engine::GameObject& MakeFistPad(const Vector3& position, const Vector3& size, float force, const Vector3& euler,
                                engine::Transform* parent) {
    engine::GameObject& o = Place("FistPad", position, euler, parent);
    // The animator waits for the first hit; the face carries the fist, which hears the hits.
    auto& animator = o.AddComponent<engine::Animator>();
    animator.SetController(PunchController(std::max(size.y * 2, 0.5f)));
    animator.SetEnabled(false);
    engine::GameObject& face = engine::GameObject::Create("Fist", &o.transform());
    Box(face, size);
    face.AddComponent<Ground>(Ground::ObstaclesType::Fist);
    auto& fist = face.AddComponent<game::Fist>();
    fist.SetForce(force);
    fist._animator = &animator;
    Show(face, CrateMesh(size), CourseMaterial(), true);
    return o;
}

}  // namespace content
