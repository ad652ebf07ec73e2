/*
 * Builds low-poly models of weapons, projectiles and pickups from primitive solids that carry
 * their own colours. A mesh builder without parameters fills a MeshBuilder inside the initialiser
 * of a function-local static, so the work is done at the first call and later calls return the
 * same pointer. TornArmMesh and WeaponPickupMesh keep a table of meshes filled on demand, while
 * ChainLinkMesh builds a new one at each call. WeaponPickupMesh sits on top of the others and
 * merges their finished meshes into one. As callers share the results, a change made to a returned
 * mesh shows wherever it is drawn.
 */
#include "content/looks/WeaponLooks.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/HumanoidShape.h"
#include "content/looks/Palette.h"
#include "content/looks/ShapeKit.h"
#include "content/looks/SkinModels.h"

namespace content {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vector2;
using engine::Vector3;
using kit::TRS;

constexpr float kPi = engine::math::kPi;

constexpr Color kSteel = Rgb(206, 212, 222);
constexpr Color kSteelEdge = Rgb(244, 248, 255);
constexpr Color kGunMetal = Rgb(58, 62, 72);
constexpr Color kDarkMetal = Rgb(34, 36, 42);
constexpr Color kBrass = Rgb(226, 176, 62);
constexpr Color kWrap = Rgb(32, 40, 86);
constexpr Color kWrapDiamond = Rgb(236, 232, 220);
constexpr Color kWood = Rgb(156, 96, 50);
constexpr Color kWoodDark = Rgb(112, 64, 32);
constexpr Color kSawOrange = Rgb(255, 124, 24);
constexpr Color kOlive = Rgb(92, 110, 58);
constexpr Color kOliveDark = Rgb(62, 76, 40);
constexpr Color kCanRed = Rgb(214, 40, 34);
constexpr Color kCanDark = Rgb(150, 24, 22);
constexpr Color kCapYellow = Rgb(255, 210, 40);
constexpr Color kFletch = Rgb(236, 52, 60);

MeshPtr Shared(const MeshBuilder& b) { return b.BuildShared(); }

// A bar from `a` to `b` of square section `thickness`.
void Bar(MeshBuilder& m, const Vector3& a, const Vector3& b, float thickness, Color c) {
    // The box is made standing along y and centred on its own middle, so it is turned to the
    // direction of the bar and moved to the midpoint of the two ends.
    Vector3 d = b - a;
    float len = engine::math::Magnitude(d);
    // Two ends that coincide give no direction, and dividing by their distance would hand AimUp
    // infinities or NaN. Such a bar is left out without a message.
    if (len < 1e-5f) return;
    m.Add(MeshBuilder::Box({thickness, len, thickness}, c), (a + b) * 0.5f, kit::AimUp(d / len));
}

// A round rod from `a` to `b`.
void Rod(MeshBuilder& m, const Vector3& a, const Vector3& b, float radius, Color c, int segments = 10) {
    Vector3 d = b - a;
    float len = engine::math::Magnitude(d);
    // The same guard as in Bar: a rod without length has no axis to aim along.
    if (len < 1e-5f) return;
    m.Add(MeshBuilder::Cylinder(radius, len, segments, c), (a + b) * 0.5f, kit::AimUp(d / len));
}

}  // namespace

engine::MaterialPtr WeaponMaterial() {
    // One material serves every caller, so changing it recolours whatever is drawn with it. The
    // base colour is white so that it does not tint the colours stored in the meshes.
    static engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create({1, 1, 1, 1});
        mat->name = "Weapon";
        return mat;
    }();
    return m;
}

MeshPtr KatanaMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Katana");
        // Grip: a wrapped handle with pale diamonds, a brass cap at the end.
        m.Add(MeshBuilder::Cylinder(0.017f, 0.26f, 8, kWrap), Vector3(0, -0.1f, 0), engine::math::Identity());
        // The centres run from y = -0.2 to 0.01 in steps of 0.042, inside the grip, which covers
        // -0.23 to 0.03. Each box is 0.036 deep against a grip 0.034 across, so only its two ends
        // show, and the turn of 45 degrees makes them diamonds.
        for (int i = 0; i < 6; ++i)
            m.Add(MeshBuilder::Box({0.012f, 0.012f, 0.036f}, kWrapDiamond),
                  TRS({0, -0.2f + 0.042f * static_cast<float>(i), 0}, {0, 0, 45}));
        // The cap reaches from -0.245 to -0.225 and so swallows the end of the grip at -0.23,
        // leaving no gap between them.
        m.Add(MeshBuilder::Cylinder(0.02f, 0.02f, 8, kBrass), Vector3(0, -0.235f, 0), engine::math::Identity());
        // Guard and collar.
        m.Add(kit::Annulus(0, 0.048f, 0.012f, 10, kBrass), Vector3(0, 0.036f, 0), engine::math::Identity());
        m.Add(MeshBuilder::Box({0.012f, 0.03f, 0.034f}, kBrass), Vector3(0, 0.056f, 0), engine::math::Identity());
        // Blade: a gentle curve made of short convex segments, spine towards -z, edge towards +z.
        const int segments = 8;
        const float width = 0.045f, thick = 0.01f, start = 0.07f;  // a little broad, to read on a phone
        for (int i = 0; i < segments; ++i) {
            // The cast makes this a float division; with integers t0 would be 0 in all eight
            // segments. Segment 2 covers t from 0.25 to 0.375.
            float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
            // The spine's offset grows with the square of t, so the blade leaves the guard
            // straight and bends more towards the end: -0.0125 at half length, -0.05 at the full
            // length.
            auto bend = [](float t) { return -0.05f * t * t; };
            // The width shrinks linearly with t. Up to the last segment, w1 of one segment equals
            // w0 of the next, as both come from the same t, and the pieces join without a step. At
            // t = 0.5 the width is 0.045 * 0.875, about 0.039.
            float w0 = width * (1 - 0.25f * t0), w1 = i == segments - 1 ? 0.002f : width * (1 - 0.25f * t1);
            float y0 = start + kKatanaBladeLength * t0, y1 = start + kKatanaBladeLength * t1;
            std::vector<Vector2> outline = {{bend(t0), y0}, {bend(t1), y1}, {bend(t1) + w1, y1 - (i == segments - 1 ? 0.05f : 0)},
                                            {bend(t0) + w0, y0}};
            // Steel and edge are gathered in a builder of their own so that one turn brings both
            // into the blade's frame together.
            MeshBuilder seg;
            seg.Add(kit::Prism(outline, thick, kSteel));
            // The bright cutting edge along the front.
            std::vector<Vector2> edge = {{bend(t0) + w0 * 0.7f, y0}, {bend(t1) + w1 * 0.7f, y1 - (i == segments - 1 ? 0.04f : 0)},
                                         {bend(t1) + w1, y1 - (i == segments - 1 ? 0.05f : 0)}, {bend(t0) + w0, y0}};
            // The edge strip is a tenth thicker than the steel, so that it stands out of the blade
            // instead of sharing its faces, which would flicker. It covers the front 30 percent of
            // the width.
            seg.Add(kit::Prism(edge, thick * 1.1f, kSteelEdge));
            // Outlines are in xy: turn them so the width runs along z.
            m.Add(seg.Build(), TRS(Vector3(0), {0, -90, 0}));
        }
        return Shared(m);
    }();
    return mesh;
}

MeshPtr NunchuckStickMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("NunchuckStick");
        const float len = kNunchuckStickLength;
        // The profile holds pairs of radius and height. It ends at y = 0, which puts the chain end
        // at the origin, so a stick can be swung by turning its transform without any offset.
        m.Add(kit::Lathe({{0.019f, -len}, {0.021f, -len * 0.5f}, {0.018f, 0}}, 8, kWood), engine::Matrix4(1));
        m.Add(MeshBuilder::Cylinder(0.022f, 0.03f, 8, kDarkMetal), Vector3(0, -0.015f, 0), engine::math::Identity());
        m.Add(MeshBuilder::Cylinder(0.022f, 0.02f, 8, kDarkMetal), Vector3(0, -len + 0.01f, 0), engine::math::Identity());
        // The rings sit at y = -0.08, -0.14 and -0.2. Their outer radius of 0.0225 is more than
        // the stick's thickest 0.021, so they show as raised bands.
        for (int i = 0; i < 3; ++i)
            m.Add(kit::Annulus(0.0205f, 0.0225f, 0.012f, 8, kWoodDark), Vector3(0, -0.08f - 0.06f * static_cast<float>(i), 0),
                  engine::math::Identity());
        // The annulus lies flat by default, as the katana's guard does; turned 90 degrees about x
        // it stands upright as an eye for the chain. It reaches down to y = -0.004 and is
        // therefore rooted in the end cap.
        m.Add(kit::Annulus(0.004f, 0.012f, 0.012f, 8, kSteel), TRS({0, 0.008f, 0}, {90, 0, 0}));
        return Shared(m);
    }();
    return mesh;
}

// Makes a new mesh at each call because the size may differ, so code that needs many links of one
// size should keep the first result. The default of 0.03 gives a ring radius of 0.015 and a tube
// radius of 0.0042.
MeshPtr ChainLinkMesh(float size) {
    MeshBuilder m("ChainLink");
    m.Add(MeshBuilder::Torus(size * 0.5f, size * 0.14f, 10, 5, kSteel), TRS(Vector3(0), {0, 0, 90}, {1, 1.5f, 1}));
    return m.BuildShared();
}

MeshPtr ChainSawBodyMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("ChainSaw");
        // Housing behind the grip, the rear handle under it, the loop handle over the top.
        m.Add(MeshBuilder::BevelledBox({0.13f, 0.15f, 0.26f}, 0.025f, kSawOrange), Vector3(0, 0.09f, 0.0f),
              engine::math::Identity());
        // Slightly wider than the orange housing, 0.135 against 0.13, so its sides show as a dark
        // band and do not share a plane with the housing.
        m.Add(MeshBuilder::BevelledBox({0.135f, 0.06f, 0.18f}, 0.01f, kDarkMetal), Vector3(0, 0.02f, 0.02f),
              engine::math::Identity());
        for (int i = 0; i < 4; ++i)  // cooling fins
            m.Add(MeshBuilder::Box({0.136f, 0.012f, 0.1f}, kDarkMetal), Vector3(0, 0.11f + 0.025f * static_cast<float>(i), -0.06f),
                  engine::math::Identity());
        // The three bars share their end points and so read as one bent tube. The feet at y = 0.17
        // meet the housing, whose top is at 0.165.
        Bar(m, {0, 0.17f, -0.1f}, {0, 0.23f, -0.02f}, 0.022f, kDarkMetal);
        Bar(m, {0, 0.23f, -0.02f}, {0, 0.23f, 0.08f}, 0.022f, kDarkMetal);
        Bar(m, {0, 0.23f, 0.08f}, {0, 0.17f, 0.1f}, 0.022f, kDarkMetal);
        Bar(m, {0, -0.02f, -0.14f}, {0, -0.02f, 0.0f}, 0.03f, kDarkMetal);  // the grip
        Bar(m, {0, -0.02f, -0.14f}, {0, 0.04f, -0.14f}, 0.03f, kDarkMetal);
        m.Add(MeshBuilder::Box({0.02f, 0.05f, 0.1f}, kSteelEdge), Vector3(0.07f, 0.1f, 0.05f), engine::math::Identity());
        // Guide bar: a flat steel blade with rounded nose.
        const float h = kChainSawBarHeight, L = kChainSawBarLength, z0 = kChainSawBarStart;
        m.Add(MeshBuilder::Box({0.012f, h, L - h * 0.5f}, kSteel), Vector3(0, 0.07f, z0 + (L - h * 0.5f) * 0.5f),
              engine::math::Identity());
        // A cylinder stands along y, so it is turned about z to lay its axis across the bar. Its
        // height of 0.012 equals the bar's thickness, which keeps the sides flush.
        m.Add(MeshBuilder::Cylinder(h * 0.5f, 0.012f, 12, kSteel), TRS({0, 0.07f, z0 + L - h * 0.5f}, {0, 0, 90}));
        return Shared(m);
    }();
    return mesh;
}

MeshPtr ChainSawToothMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("ChainSawTooth");
        m.Add(MeshBuilder::Box({0.016f, 0.012f, 0.018f}, kDarkMetal));
        // The cutter is on the +y side of the link, so whoever places the teeth has to turn +y
        // away from the guide bar.
        m.Add(MeshBuilder::Wedge({0.014f, 0.01f, 0.016f}, kSteelEdge), Vector3(0, 0.01f, 0), engine::math::Identity());
        return Shared(m);
    }();
    return mesh;
}

MeshPtr ShotgunMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Shotgun");
        const float muzzle = kShotgunMuzzle;
        // Side-by-side barrels from the breech to the muzzle, dark bores at the end.
        for (float x : {-0.016f, 0.016f}) {
            // The radius equals the barrel's offset from the middle, so the two tubes just touch
            // at x = 0.
            Rod(m, {x, 0.06f, 0.04f}, {x, 0.06f, muzzle}, 0.016f, kGunMetal);
            // The dark disc is moved 0.001 past the muzzle so that it is not hidden in the end
            // face of the barrel.
            m.Add(kit::Disc(0.011f, 0.004f, 8, kDarkMetal), Vector3(x, 0.06f, muzzle + 0.001f), engine::math::Identity());
        }
        // The rib's length and centre both follow from the muzzle constant. At 0.56 it is 0.46
        // long around z = 0.28, from 0.05 to 0.51, and so stops 0.05 short of the muzzle.
        m.Add(MeshBuilder::Box({0.05f, 0.012f, muzzle - 0.1f}, kGunMetal), Vector3(0, 0.08f, 0.05f + (muzzle - 0.1f) * 0.5f),
              engine::math::Identity());  // the rib
        // Fore-end under the barrels, receiver at the breech.
        m.Add(MeshBuilder::BevelledBox({0.05f, 0.035f, 0.2f}, 0.01f, kWood), Vector3(0, 0.035f, 0.22f), engine::math::Identity());
        m.Add(MeshBuilder::BevelledBox({0.055f, 0.07f, 0.1f}, 0.01f, kGunMetal), Vector3(0, 0.045f, 0.0f), engine::math::Identity());
        // Pistol grip and stock, the trigger in its guard.
        Bar(m, {0, 0.03f, -0.04f}, {0, -0.07f, -0.08f}, 0.04f, kWood);
        // The side view is drawn in xy, and the turn of -90 degrees about y takes x to z, so x =
        // -0.3 in the outline is the rear end of the stock at z = -0.3.
        m.Add(kit::Prism({{-0.04f, 0.07f}, {-0.3f, 0.0f}, {-0.3f, 0.1f}, {-0.04f, 0.09f}}, 0.045f, kWood), TRS(Vector3(0), {0, -90, 0}));
        // The butt plate covers z = -0.315 to -0.295 and is a little taller than the stock's end,
        // so it hides the end face.
        m.Add(MeshBuilder::Box({0.05f, 0.11f, 0.02f}, kDarkMetal), Vector3(0, 0.05f, -0.305f), engine::math::Identity());
        // Its axis is turned across the gun so that the ring is seen from the side. The hole has a
        // radius of 0.018, and both ends of the trigger bar below lie inside it.
        m.Add(kit::Annulus(0.018f, 0.024f, 0.008f, 8, kGunMetal), TRS({0, -0.005f, 0.02f}, {0, 0, 90}));
        Bar(m, {0, 0.01f, 0.02f}, {0, -0.01f, 0.012f}, 0.006f, kDarkMetal);
        return Shared(m);
    }();
    return mesh;
}

MeshPtr GrenadeLauncherMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("GrenadeLauncher");
        const float muzzle = kLauncherMuzzle;
        Rod(m, {0, 0.07f, 0.05f}, {0, 0.07f, muzzle}, 0.038f, kOlive, 12);
        m.Add(kit::Disc(0.028f, 0.004f, 10, kDarkMetal), Vector3(0, 0.07f, muzzle + 0.001f), engine::math::Identity());
        // The ring's inner radius is the barrel's own 0.038, so it fits round the barrel as a
        // collar. Change the two together.
        m.Add(kit::Annulus(0.038f, 0.044f, 0.03f, 12, kOliveDark), TRS({0, 0.07f, muzzle - 0.03f}, {90, 0, 0}));
        // The revolving drum with its six chambers.
        m.Add(MeshBuilder::Cylinder(0.075f, 0.12f, 12, kOliveDark), TRS({0, 0.04f, -0.02f}, {90, 0, 0}));
        for (int i = 0; i < 6; ++i) {
            // The chambers are spaced 60 degrees apart on a circle of 0.048 round the drum's axis
            // at y = 0.04. For i = 1 the centre is at x = 0.024, y = 0.082. The discs stand at z =
            // 0.041, just in front of the drum's face at 0.04, or they would be buried in it.
            float a = 2 * kPi * static_cast<float>(i) / 6.0f;
            m.Add(kit::Disc(0.016f, 0.004f, 8, kDarkMetal),
                  Vector3(0.048f * std::cos(a), 0.04f + 0.048f * std::sin(a), 0.041f), engine::math::Identity());
        }
        // Front grip, pistol grip and a folding stock frame.
        Bar(m, {0, 0.04f, 0.25f}, {0, -0.06f, 0.24f}, 0.035f, kDarkMetal);
        Bar(m, {0, 0.0f, -0.08f}, {0, -0.09f, -0.11f}, 0.04f, kDarkMetal);
        // The upper and lower struts draw closer towards the back, and both end at z = -0.32,
        // inside the butt pad, which covers -0.3425 to -0.3175.
        Bar(m, {0, 0.06f, -0.08f}, {0, 0.06f, -0.32f}, 0.02f, kDarkMetal);
        Bar(m, {0, 0.0f, -0.1f}, {0, 0.03f, -0.32f}, 0.02f, kDarkMetal);
        m.Add(MeshBuilder::Box({0.045f, 0.1f, 0.025f}, kDarkMetal), Vector3(0, 0.045f, -0.33f), engine::math::Identity());
        m.Add(MeshBuilder::Box({0.03f, 0.025f, 0.06f}, kDarkMetal), Vector3(0, 0.12f, 0.05f), engine::math::Identity());  // sight
        return Shared(m);
    }();
    return mesh;
}

MeshPtr GrenadeMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Grenade");
        // The solids are made along y; the turn of 90 degrees about x lays them along z, the
        // direction of flight. The brass base at z = -0.035 is then the tail.
        m.Add(MeshBuilder::Capsule(0.03f, 0.1f, 10, 3, kOlive), TRS(Vector3(0), {90, 0, 0}));
        m.Add(kit::Annulus(0.029f, 0.032f, 0.016f, 10, kCapYellow), TRS({0, 0, 0.012f}, {90, 0, 0}));
        m.Add(MeshBuilder::Cylinder(0.031f, 0.02f, 10, kBrass), TRS({0, 0, -0.035f}, {90, 0, 0}));
        return Shared(m);
    }();
    return mesh;
}

MeshPtr ShotgunSlugMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Slug");
        // Laid along z like the grenade, so both kinds of projectile can be aimed in the same way.
        m.Add(MeshBuilder::Capsule(0.014f, 0.045f, 8, 2, kBrass), TRS(Vector3(0), {90, 0, 0}));
        return Shared(m);
    }();
    return mesh;
}

MeshPtr FlailHandleMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("FlailHandle");
        m.Add(kit::Lathe({{0.02f, -0.12f}, {0.024f, 0.0f}, {0.02f, 0.16f}}, 8, kWood), engine::Matrix4(1));
        m.Add(MeshBuilder::Cylinder(0.027f, 0.03f, 8, kDarkMetal), Vector3(0, 0.16f, 0), engine::math::Identity());
        m.Add(MeshBuilder::Sphere(0.026f, 8, 4, kDarkMetal), Vector3(0, -0.12f, 0), engine::math::Identity());
        // The eye's centre at y = 0.185 is where the chain belongs. Its lower rim is at 0.169,
        // below the top of the metal collar at 0.175, which joins the two.
        m.Add(kit::Annulus(0.006f, 0.016f, 0.012f, 8, kSteel), TRS({0, 0.185f, 0}, {90, 0, 0}));
        return Shared(m);
    }();
    return mesh;
}

MeshPtr FlailBallMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("FlailBall");
        const float r = kFlailBallRadius;
        engine::Mesh core = MeshBuilder::Icosphere(r, 1, kGunMetal);
        m.Add(core);
        // Spikes on the twelve corners of the icosahedron.
        const float phi = (1 + std::sqrt(5.0f)) * 0.5f;
        // These points are about 1.9 long, not unit vectors, so they are normalised before they
        // serve as directions.
        const Vector3 corners[12] = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0}, {0, -1, phi}, {0, 1, phi},
                                     {0, -1, -phi}, {0, 1, -phi}, {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
        for (const Vector3& c : corners) {
            Vector3 d = engine::math::Normalized(c);
            // A cone is centred on its own height, so at r + 0.03 it spans 0.10 to 0.18 from the
            // ball's centre. The base is sunk 0.01 into the ball of 0.11, which hides the joint.
            m.Add(MeshBuilder::Cone(0.03f, 0.08f, 6, kSteel), d * (r + 0.03f), kit::AimUp(d));
        }
        // The chain's eye points along +y, so the ball has to be turned with +y towards the
        // handle.
        m.Add(kit::Annulus(0.008f, 0.02f, 0.014f, 8, kSteel), TRS({0, r + 0.012f, 0}, {90, 0, 0}));
        return Shared(m);
    }();
    return mesh;
}

MeshPtr CanisterMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Canister");
        const float w = 0.09f, h = 0.26f, d = 0.18f;
        m.Add(MeshBuilder::BevelledBox({w, h, d}, 0.015f, kCanRed), Vector3(0, h * 0.5f, 0), engine::math::Identity());
        // The pressed X on both sides.
        for (float side : {-1.0f, 1.0f})
            for (float turn : {35.0f, -35.0f})
                m.Add(MeshBuilder::Box({0.006f, 0.02f, 0.2f}, kCanDark), TRS({side * w * 0.5f, h * 0.45f, 0}, {turn, 0, 0}));
        // Three-bar handle on top, the spout with its cap at the front corner.
        for (float z : {-0.06f, -0.01f, 0.04f}) Bar(m, {0, h, z}, {0, h + 0.035f, z}, 0.014f, kCanDark);
        // The top bar reaches 0.01 past the first and last of the uprights, which closes the
        // handle over their ends.
        Bar(m, {0, h + 0.035f, -0.07f}, {0, h + 0.035f, 0.05f}, 0.018f, kCanRed);
        // The spout starts 0.005 below the top of the can so that its slanted foot leaves no gap.
        Rod(m, {0, h - 0.005f, 0.06f}, {0, h + 0.04f, 0.085f}, 0.018f, kCanDark, 8);
        m.Add(MeshBuilder::Cylinder(0.022f, 0.018f, 8, kCapYellow), TRS({0, h + 0.045f, 0.088f}, {-30, 0, 0}));
        return Shared(m);
    }();
    return mesh;
}

MeshPtr TornArmMesh(game::SkinName skin) {
    static std::array<MeshPtr, game::kSkinCount> meshes{};
    int s = static_cast<int>(skin);
    // A value outside the skins falls back to the first one, so the index below is in range and
    // the function still returns an arm.
    if (s < 0 || s >= game::kSkinCount) s = 0;
    // A reference into the table, so the assignment at the end also fills the cache for the next
    // call with this skin.
    MeshPtr& mesh = meshes[static_cast<std::size_t>(s)];
    if (mesh) return mesh;
    MeshBuilder m("TornArm");
    // The left arm's three pieces, each at its bone's joint down the chain from the shoulder.
    Vector3 at(0);
    for (int part : {9, 10, 11}) {
        // The joints are offsets from the parent bone and are added up along the chain. The joint
        // of part 9 is skipped, which keeps the shoulder at the origin; part 11 lands at the
        // joints of 10 and 11 together. The sum goes on even when a skin has no mesh for a piece.
        if (part != 9) at += kHumanoid[static_cast<std::size_t>(part)].joint;
        if (MeshPtr piece = SkinPieceMesh(static_cast<game::SkinName>(s), part)) m.Add(*piece, at, engine::math::Identity());
    }
    // A ragged, bone-white stump where it came off.
    m.Add(MeshBuilder::Icosphere(0.05f, 0, kBoneWhite), Vector3(0, 0.01f, 0), engine::math::Identity());
    mesh = m.BuildShared();
    return mesh;
}

MeshPtr WeaponPickupMesh(int kind) {
    static std::array<MeshPtr, 9> meshes{};
    // The table has nine slots so that the kinds 1 to 8 can index it directly. Callers must be
    // ready for null on other values.
    if (kind < 1 || kind > 8) return nullptr;
    MeshPtr& mesh = meshes[static_cast<std::size_t>(kind)];
    if (mesh) return mesh;
    MeshBuilder m("WeaponPickup");
    // The kinds in WeaponEquipper order: Saw, Shotgun, GrenadeLauncher, Canister, Katana, ChainBall,
    // Nunchucks, EnemyLimb; long ones lie along x, centred.
    switch (kind) {
        // The builders' meshes are copied into this one, with the shift applied after the turn.
        // The yaw of 90 degrees takes a gun's +z to +x, and the shift then brings its middle near
        // the origin: the shotgun's -0.315 to 0.563 becomes about -0.465 to 0.413.
        case 1: m.Add(*ChainSawBodyMesh(), TRS({-0.3f, -0.1f, 0}, {0, 90, 0})); break;
        case 2: m.Add(*ShotgunMesh(), TRS({-0.15f, -0.05f, 0}, {0, 90, 0})); break;
        case 3: m.Add(*GrenadeLauncherMesh(), TRS({-0.05f, -0.07f, 0}, {0, 90, 0})); break;
        case 4: m.Add(*CanisterMesh(), TRS({0, -0.15f, 0})); break;
        case 5: m.Add(*KatanaMesh(), TRS({-0.45f, 0, 0}, {0, 0, -90})); break;
        case 6:
            m.Add(*FlailBallMesh(), TRS({0.25f, 0, 0}));
            m.Add(*FlailHandleMesh(), TRS({-0.2f, 0, 0}, {0, 0, -90}));
            break;
        case 7:
            // The sticks hang from their chain ends at y = 0.15 and lean towards each other, so
            // they cross about halfway down, close to the origin.
            m.Add(*NunchuckStickMesh(), TRS({-0.05f, 0.15f, 0}, {0, 0, 20}));
            m.Add(*NunchuckStickMesh(), TRS({0.05f, 0.15f, 0}, {0, 0, -20}));
            break;
        // After the range check above, only kind 8 can get here. The arm hangs down from its
        // shoulder, so it is raised to bring its middle nearer to the origin.
        default: m.Add(*TornArmMesh(game::SkinName::dummy), TRS({0, 0.3f, 0})); break;
    }
    mesh = m.BuildShared();
    return mesh;
}

MeshPtr CrossbowMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Crossbow");
        // Post and swivel.
        m.Add(MeshBuilder::Cylinder(0.05f, 0.7f, 10, kDarkMetal), Vector3(0, -0.42f, 0), engine::math::Identity());
        m.Add(MeshBuilder::Cylinder(0.09f, 0.06f, 10, kGunMetal), Vector3(0, -0.07f, 0), engine::math::Identity());
        // Stock with the bolt groove on top.
        m.Add(MeshBuilder::BevelledBox({0.09f, 0.07f, 0.7f}, 0.012f, kWood), Vector3(0, -0.02f, 0.05f), engine::math::Identity());
        // The strip's top at y = 0.021 is above the stock's at 0.015; level with it, the groove
        // would not be seen.
        m.Add(MeshBuilder::Box({0.02f, 0.01f, 0.66f}, kWoodDark), Vector3(0, 0.016f, 0.06f), engine::math::Identity());
        // The bow: two swept limbs, the string drawn back to the nut.
        const float front = 0.38f;
        for (float side : {-1.0f, 1.0f}) {
            // Each limb is two bars that meet at x = 0.26, and its tip at z = 0.18 is also where
            // the string begins.
            Bar(m, {0, 0, front}, {side * 0.26f, 0, front - 0.1f}, 0.03f, kGunMetal);
            Bar(m, {side * 0.26f, 0, front - 0.1f}, {side * 0.36f, 0, front - 0.2f}, 0.024f, kGunMetal);
            Bar(m, {side * 0.36f, 0.004f, front - 0.2f}, {0, 0.004f, -0.08f}, 0.006f, kWrapDiamond);
        }
        // The nut sits at z = -0.08, where the two halves of the string meet; move the string's
        // end along with it.
        m.Add(MeshBuilder::Box({0.05f, 0.04f, 0.04f}, kBrass), Vector3(0, 0.02f, -0.08f), engine::math::Identity());
        m.Add(MeshBuilder::Box({0.11f, 0.05f, 0.05f}, kGunMetal), Vector3(0, 0, front), engine::math::Identity());
        return Shared(m);
    }();
    return mesh;
}

MeshPtr ArrowMesh() {
    static MeshPtr mesh = [] {
        MeshBuilder m("Arrow");
        const float len = 0.5f;
        Rod(m, {0, 0, -len * 0.5f}, {0, 0, len * 0.5f}, 0.008f, kWood, 6);
        // The cone is 0.06 long and centred 0.03 past the shaft, so its base rests on the shaft's
        // end at z = 0.25 and the point is at 0.31.
        m.Add(MeshBuilder::Cone(0.02f, 0.06f, 6, kSteel), TRS({0, 0, len * 0.5f + 0.03f}, {90, 0, 0}));
        for (int i = 0; i < 3; ++i)
            m.Add(kit::Prism({{0, 0}, {0.035f, -0.02f}, {0.035f, 0.07f}, {0, 0.1f}}, 0.003f, kFletch),
                  TRS({0, 0, -len * 0.5f}, {90, 0, 120.0f * static_cast<float>(i)}));
        return Shared(m);
    }();
    return mesh;
}

}  // namespace content
