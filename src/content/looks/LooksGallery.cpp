/*
 * Lays out a fixed display scene: camera and light first, then a floor, the figures, the course
 * pieces, the looping effects and the level objects. Nearly all plain meshes go through Show,
 * while level objects come from their own Make functions. Figures are assembled by
 * BuildStandingFigure, which asks its callbacks for each part's mesh and name and BoneRestPosition
 * for its place. Depth runs toward negative z, away from the camera, so a more negative row stands
 * further back. Some pieces are kept by reference because later ones are attached to them.
 */
#include "content/looks/LooksGallery.h"

#include "content/HumanoidShape.h"
#include "content/course/ObjectPrefabs.h"
#include "content/looks/CourseLooks.h"
#include "content/looks/EffectLooks.h"
#include "content/looks/SkeletonModel.h"
#include "content/looks/SkinModels.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "save/BodyPartIndex.h"
#include "save/SkinName.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

// Position and angles are local to `parent`, so a piece shown under another moves and turns with
// it. The new object is returned for that purpose. Shadows are switched off by the caller for
// pieces such as the floor and the flat shards.
GameObject& Show(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                 engine::MaterialPtr material, const Vector3& position, bool shadow = true,
                 const Vector3& euler = Vector3(0)) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMaterial(std::move(material));
    r.castShadows = shadow;
    return o;
}

}  // namespace

// Climbs from the bone to the root, adding each joint offset on the way: a bone with one parent
// gets its own joint plus the parent's. A negative parent ends the walk, and an index outside the
// table gives zero at once. Offsets are added without rotation, which holds only for the rest
// pose, and the parent links must not form a loop.
Vector3 BoneRestPosition(int bodyPart) {
    Vector3 p(0);
    for (int i = bodyPart; i >= 0 && i < game::kBodyPartCount; i = kHumanoid[static_cast<std::size_t>(i)].parent)
        p += kHumanoid[static_cast<std::size_t>(i)].joint;
    return p;
}

// Every piece hangs directly from the root, not from its parent bone, which is why each needs the
// full summed position; nesting them would count the joints twice. Both callbacks are called once
// per part and must not be empty, since calling an empty std::function throws.
GameObject& BuildStandingFigure(const std::string& name, engine::Transform* parent, const Vector3& feet,
                                const std::function<engine::MeshPtr(int)>& piece,
                                const std::function<std::string(int)>& pieceName,
                                const engine::MaterialPtr& material) {
    GameObject& root = GameObject::Create(name, parent);
    root.transform().SetLocalPosition(feet);
    for (int i = 0; i < game::kBodyPartCount; ++i)
        Show(pieceName(i), &root.transform(), piece(i), material, BoneRestPosition(i));
    return root;
}

void BuildLooksGallery() {
    GameObject& cam = GameObject::Create("MainCamera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    cam.transform().SetPosition({0, 6.6f, 7.4f});
    // The target is 12 further along -z and 6.3 lower, a view about 28 degrees below level, enough
    // to see the back rows over the front ones.
    cam.transform().LookAt({0, 0.3f, -4.6f});

    GameObject& sun = GameObject::Create("Light");
    sun.AddComponent<engine::Light>();
    sun.transform().SetEulerAngles({45, 155, 0});  // from behind the camera, over its right shoulder

    GameObject& gallery = GameObject::Create("Gallery");
    engine::Transform* root = &gallery.transform();

    // Centred at half its thickness below zero, so the top lies at y = 0. Pieces standing on it
    // are raised by half their height in the same way.
    Show("Floor", root, GroundSlabMesh({36, 0.4f, 44}), CourseMaterial(), {0, -0.2f, -10}, false);

    // Skins four to a row, rows stepping back and shifted by half a column so none hides another;
    // the skeleton closes the last row.
    constexpr float kColumn = 1.08f, kRow = 2.1f;
    // Runs one past the last skin on purpose: that extra index is the skeleton's slot.
    for (int s = 0; s <= game::kSkinCount; ++s) {
        int row = s / 4, column = s % 4;
        float shift = row % 2 ? 0.5f : 0.0f;
        // Index 5 is row 1, column 1, so x = (1 - 1.5 - 0.5) * 1.08 = -1.08 and z = -2.1.
        Vector3 feet((static_cast<float>(column) - 1.5f - shift) * kColumn, 0, -static_cast<float>(row) * kRow);
        if (s == game::kSkinCount) {
            BuildStandingFigure("Skeleton", root, feet, SkeletonPieceMesh, SkeletonPieceName, SkeletonMaterial());
        } else {
            // Relies on the skin values running from 0 without gaps.
            auto skin = static_cast<game::SkinName>(s);
            BuildStandingFigure(std::string("Skin ") + game::SkinNameText(skin), root, feet,
                                [skin](int part) { return SkinPieceMesh(skin, part); },
                                [skin](int part) { return SkinPieceName(skin, part); }, SkinMaterial(skin));
        }
    }

    // Course pieces in rows behind the figures, the finish at the back.
    engine::Transform* course = &GameObject::Create("Course", root).transform();
    const engine::MaterialPtr solid = CourseMaterial(), glass = GlassMaterial();
    const float row1 = -7.6f, row2 = -11.0f, row3 = -17.5f;
    Show("GroundSlab", course, GroundSlabMesh({4, 0.4f, 3}), solid, {5.2f, 0.2f, row1});
    Show("Ramp", course, RampMesh({2, 1, 3}), solid, {2.2f, 0.5f, row1}, true, {0, 180, 0});
    GameObject& saw = Show("SawRing", course, SawRingMesh(0.95f), solid, {-0.2f, 1.1f, row1}, true, {90, 0, 0});
    // A child of the ring, so the zero position is the ring's centre and the 20 degrees turn about
    // the ring's own axis, already tipped by 90.
    Show("SawBlade", &saw.transform(), SawBladeMesh(0.8f), solid, Vector3(0), true, {0, 20, 0});
    Show("GlassPane", course, GlassPaneMesh({1.6f, 1.4f, 0.06f}), glass, {-2.4f, 0.7f, row1});
    Show("GlassBlock", course, GlassBlockMesh({0.9f, 0.9f, 0.9f}), glass, {-3.9f, 0.45f, row1});
    for (int i = 0; i < 3; ++i)
        Show("GlassShard", course, GlassShardMesh(0.45f, i), glass, {-3.6f + 0.5f * static_cast<float>(i), 0.05f, row1 + 1.0f},
             false, {90, 30.0f * static_cast<float>(i), 0});
    Show("WoodRing", course, WoodRingMesh(0.8f), solid, {-5.6f, 1.0f, row1}, true, {90, 0, 0});
    for (int i = 0; i < 3; ++i)
        Show("WoodShard", course, WoodShardMesh(0.5f, i), solid, {-6.0f + 0.4f * static_cast<float>(i), 0.06f, row1 + 1.0f},
             false, {90, 50.0f * static_cast<float>(i), 0});
    Show("SpikeBlock", course, SpikeBlockMesh({1.5f, 0.5f, 1.5f}), solid, {5.4f, 0.25f, row2});
    GameObject& crate = Show("Crate", course, CrateMesh({1, 1, 1}), solid, {3.4f, 0.5f, row2}, true, {0, 20, 0});
    // Crate and barrel are kept because the effects below need their transforms and renderers,
    // which exist once Show returns.
    GameObject& barrel = Show("Barrel", course, BarrelMesh(0.38f, 1.1f), solid, {2.0f, 0.55f, row2});
    Show("DeathTrigger", course, DeathTriggerMesh({1.4f, 1.4f, 1.4f}), DeathTriggerMaterial(), {0.2f, 0.7f, row2}, false);
    Show("LaunchPlatform", course, LaunchPlatformMesh(1.1f, 0.5f), solid, {-2.0f, 0.25f, row2});
    Show("Cannon", course, CannonMesh(), solid, {-4.8f, 0, row2}, true, {0, 150, 0});
    Show("FinishTarget", course, FinishTargetMesh(), solid, {-2.0f, 0, row3}, false);
    // The looping effects, so they show in a still: fire and electricity covering pieces, confetti.
    CreateEffect(EffectKind::Fire, &barrel.transform(), true, barrel.GetComponent<engine::MeshRenderer>());
    CreateEffect(EffectKind::Electricity, &crate.transform(), true, crate.GetComponent<engine::MeshRenderer>());
    // Hung 4.2 above the finish target; its 5 wide box reaches from x = -4.5 to 0.5.
    CreateEffect(EffectKind::Rain, course).transform().SetLocalPosition({-2.0f, 4.2f, row3});
    // The level objects between the course and the finish: beams of every kind, a fan tube blowing,
    // coins, a parachute, a clone portal with its label, a drop surface and the movers.
    engine::Transform* objects = &GameObject::Create("Objects", root).transform();
    const float row4 = -14.2f;
    // Each kind is 0.45 higher and 0.6 further back than the last, so the beams climb from 0.5 to
    // 1.85 without overlapping.
    for (int kind = 0; kind < 4; ++kind)
        MakeLaser({-6.4f, 0.5f + 0.45f * static_cast<float>(kind), row4 - 0.6f * static_cast<float>(kind)}, {0, 90, 0}, kind, 3.8f,
                  kind == 3, 0.2f, objects);
    MakeFanTube({-1.2f, 0.2f, row4}, 1, 2.5f, 2.6f, 0.8f, 40, 0, objects);
    MakeFan({-1.2f, 0.2f, row4 + 1.8f}, 0.5f, 240, Vector3(0), objects);
    for (const Vector3& at : CoinLinePoints({0.6f, 0.6f, row4 + 1}, {2.2f, 0.6f, row4 + 1}, 3, 0.5f)) MakeCoin(at, objects);
    MakeParachute({1.4f, 2.6f, row4 - 1}, 1.1f, 10, objects);
    // Turned to face this camera: in a level the label faces the camera behind the player.
    MakeClonePortal({4.2f, 0.3f, row4}, 3, 1.0f, objects).transform().SetEulerAngles({0, 180, 0});
    MakeDropSurface({6.6f, 0.25f, row4}, {1.6f, 0.5f, 1.6f}, Vector3(0), objects);
    MakeRotatingPlatform({4.4f, 0.2f, row4 + 2.4f}, {1.4f, 0.3f, 1.4f}, 45, Vector3(0), objects);
    MakeTwistingPlatform({6.6f, 1.2f, row4 + 2.4f}, {1.4f, 0.3f, 0.5f}, 90, objects);
    Show("MultiplierSquares", course, MultiplierSquaresMesh(5, 1.4f), solid, {5.5f, kMultiplierSquareHeight * 0.5f, row3 - 3},
         false);
}

}  // namespace content
