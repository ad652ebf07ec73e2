/*
 * Builds the meshes, materials and particle settings for level objects: lasers, fans, coins,
 * parachutes, portals and platforms. Meshes are assembled from simple solids in a MeshBuilder, and
 * each call makes a new one, so a caller wanting to share must keep the pointer. Materials work
 * the other way: they are made on first use and held in function statics, so a change to one shows
 * everywhere it is used. Laser colours, materials and sparks all draw on one table indexed by a
 * clamped kind.
 */
#include "content/looks/ObjectLooks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/looks/Palette.h"
#include "content/looks/ShapeKit.h"

namespace content {

namespace {

using namespace kit;
using engine::Color;

constexpr float kPi = engine::math::kPi;

// Indexed by laser kind. The length of 4 is repeated in the clamp of Kind and in the material
// caches, so a fifth colour means changing them together.
constexpr std::array<Color, 4> kBeams = {Rgb(255, 40, 60), Rgb(40, 255, 150), Rgb(255, 150, 30), Rgb(90, 160, 255)};
constexpr Color kGold = Rgb(255, 200, 40), kGoldDark = Rgb(214, 146, 20);
constexpr Color kCanopyA = Rgb(255, 70, 70), kCanopyB = Rgb(255, 245, 235), kLine = Rgb(60, 60, 70);
constexpr Color kDrop = Rgb(130, 60, 220), kDropArrow = Rgb(250, 230, 255);
constexpr Color kPortal = Rgb(80, 230, 255), kPortalRim = Rgb(30, 90, 200);
constexpr Color kPlatform = Rgb(70, 200, 150), kPlatformArrow = Rgb(240, 255, 245);

// Pulls any number into the table, so 7 is treated as 3 and -1 as 0.
int Kind(int kind) { return std::clamp(kind, 0, 3); }

// Returns the stored material for a kind or fills its slot on first request. A hit ignores `glow`,
// so each cache must be used with one value of it; that is why core and glow keep separate
// statics.
MaterialPtr Cached(std::array<MaterialPtr, 4>& cache, int kind, bool glow) {
    // A reference to the slot, so the assignments below store into the cache.
    MaterialPtr& m = cache[static_cast<std::size_t>(Kind(kind))];
    if (m) return m;
    Color c = kBeams[static_cast<std::size_t>(Kind(kind))];
    if (glow) {
        m = engine::Material::Create({c.r, c.g, c.b, 0.32f}, true, true);
        m->name = "LaserGlow";
    } else {
        // The core burns almost white, tinted by its kind: it reads as light, not as a red stick.
        m = engine::Material::Create({0.75f + c.r * 0.25f, 0.75f + c.g * 0.25f, 0.75f + c.b * 0.25f, 1}, false, true);
        m->name = "LaserCore";
    }
    m->doubleSided = true;
    return m;
}

// A cylinder along +z from 0 to 1.
Mesh BeamCylinder(float radius, Color color) {
    // The cylinder is built upright around its centre; tipping it by 90 degrees and moving it 0.5
    // makes it start at the origin. With unit length, a scale along z equals the beam length.
    MeshBuilder b("Beam");
    b.Add(MeshBuilder::Cylinder(radius, 1, 8, color), TRS({0, 0, 0.5f}, {90, 0, 0}));
    return b.Build();
}

}  // namespace

Color LaserColor(int kind) { return kBeams[static_cast<std::size_t>(Kind(kind))]; }

MeshPtr LaserCoreMesh(float radius) { return std::make_shared<Mesh>(BeamCylinder(radius, {1, 1, 1, 1})); }

// 2.6 times the core, so a beam of radius 0.2 glows out to 0.52. Both meshes are white, leaving
// the colour to the materials, so one mesh can serve all kinds.
MeshPtr LaserGlowMesh(float radius) { return std::make_shared<Mesh>(BeamCylinder(radius * 2.6f, {1, 1, 1, 1})); }

MaterialPtr LaserCoreMaterial(int kind) {
    static std::array<MaterialPtr, 4> cache;
    return Cached(cache, kind, false);
}

MaterialPtr LaserGlowMaterial(int kind) {
    static std::array<MaterialPtr, 4> cache;
    return Cached(cache, kind, true);
}

MeshPtr LaserEmitterMesh(float radius) {
    const float r = std::max(radius, 0.05f);
    MeshBuilder b("LaserEmitter");
    // The parts overlap in depth so no gap shows: housing from -0.55 to -0.05, yellow collar from
    // -0.08 to 0.04, black muzzle from 0 to 0.06. The beam's start at z = 0 is thus hidden inside
    // the collar.
    b.Add(MeshBuilder::BevelledBox({r * 4 + 0.2f, r * 4 + 0.2f, 0.5f}, 0.04f, course::kSteelDark), TRS({0, 0, -0.3f}));
    b.Add(MeshBuilder::Cylinder(r * 1.6f + 0.06f, 0.12f, 12, course::kHazardYellow), TRS({0, 0, -0.02f}, {90, 0, 0}));
    b.Add(MeshBuilder::Cylinder(r * 1.2f + 0.03f, 0.06f, 12, course::kHazardBlack), TRS({0, 0, 0.03f}, {90, 0, 0}));
    return b.BuildShared(true);
}

// Sets only the fields it names; drag, bursts and size over lifetime keep what the system already
// has, so it expects a fresh one. At 40 a second for up to 0.35 s about 14 sparks live at once,
// within the cap.
void ConfigureLaserSparks(engine::ParticleSystem& s, int kind) {
    const Color c = LaserColor(kind);
    s.looping = true;
    s.duration = 1;
    s.startLifetimeMin = 0.15f;
    s.startLifetimeMax = 0.35f;
    s.startSpeedMin = 1.5f;
    s.startSpeedMax = 4;
    s.startSizeMin = 0.05f;
    s.startSizeMax = 0.12f;
    s.startColorA = {1, 1, 1, 1};
    s.startColorB = c;
    s.gravityModifier = 0.6f;
    s.rateOverTime = 40;
    s.maxParticles = 40;
    s.shape = engine::ParticleSystem::Shape::Sphere;
    s.radius = 0.05f;
    s.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    s.blend = engine::ParticleSystem::Blend::Additive;
    s.colorOverLifetime = {{0, 1}, {{1, 1, 1, 1}, {c.r, c.g, c.b, 0}}};
}

MeshPtr FanHousingMesh(float radius) {
    MeshBuilder b("FanHousing");
    b.Add(Annulus(radius, radius + 0.18f, 0.35f, 24, course::kSteelDark));
    b.Add(Annulus(radius + 0.18f, radius + 0.26f, 0.4f, 24, course::kHazardYellow));
    // Spokes under the blades and the hub.
    for (int i = 0; i < 3; ++i)
        b.Add(MeshBuilder::Box({radius * 2, 0.06f, 0.08f}, course::kSteel), TRS({0, -0.12f, 0}, {0, 60.0f * static_cast<float>(i), 0}));
    b.Add(MeshBuilder::Cylinder(radius * 0.18f + 0.05f, 0.3f, 10, course::kHazardBlack), TRS({0, -0.05f, 0}));
    return b.BuildShared(true);
}

MeshPtr FanBladesMesh(float radius) {
    MeshBuilder b("FanBlades");
    // Shorter than the radius, so the turning tips clear the housing, whose inner wall is at
    // `radius`.
    const float length = radius * 0.88f;
    for (int i = 0; i < 4; ++i) {
        const float yaw = 90.0f * static_cast<float>(i);
        // Each blade pitched about its own long axis, like a propeller.
        b.Add(MeshBuilder::BevelledBox({length, 0.03f, radius * 0.34f}, 0.01f, i % 2 ? course::kSteel : Rgb(230, 236, 246)),
              TRS({0, 0, 0}, {0, yaw, 0}) * TRS({length / 2, 0.05f, 0}, {25, 0, 0}));
    }
    b.Add(MeshBuilder::Cylinder(radius * 0.16f + 0.04f, 0.16f, 10, course::kHazardYellow), TRS({0, 0.05f, 0}));
    return b.BuildShared(true);
}

// Lifetime is height divided by the mean speed, so streaks die near the top of the column: a
// height of 4.5 gives 0.5 s, and speeds of 7.65 to 10.35 carry them about 3.8 to 5.2. This expects
// a system without drag or gravity, as neither is set here.
void ConfigureAirColumn(engine::ParticleSystem& s, float radius, float height) {
    const float speed = 9;
    s.looping = true;
    s.duration = 1;
    s.startLifetimeMin = s.startLifetimeMax = std::max(height, 0.5f) / speed;
    s.startSpeedMin = speed * 0.85f;
    s.startSpeedMax = speed * 1.15f;
    s.startSizeMin = 0.06f;
    s.startSizeMax = 0.14f;
    // Pale blue streaks: white would vanish against the sky and the tiles.
    s.startColorA = Rgb(120, 190, 255, 0.85f);
    s.startColorB = Rgb(170, 225, 255, 0.7f);
    // Grows with the column's volume within limits: radius 2 and height 4 give 64 a second, while
    // radius 1 and height 2.5 give 10, raised to 20.
    s.rateOverTime = std::clamp(radius * radius * height * 4, 20.0f, 160.0f);
    s.maxParticles = 300;
    s.shape = engine::ParticleSystem::Shape::Cone;
    s.angle = 2;
    s.radius = std::max(radius * 0.9f, 0.05f);
    s.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    s.blend = engine::ParticleSystem::Blend::Alpha;
    s.colorOverLifetime = {{0, 0.15f, 0.8f, 1}, {{1, 1, 1, 0}, {1, 1, 1, 0.9f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0}}};
    s.sizeOverLifetime = {{0, 1}, {0.6f, 1.4f}};
}

MeshPtr CoinMesh(float radius) {
    MeshBuilder b("Coin");
    // Rim, disc and bar are each thicker than the one before (0.22, 0.26 and 0.3 of the radius),
    // so their faces never share a plane and flicker.
    b.Add(MeshBuilder::Cylinder(radius, radius * 0.22f, 18, kGoldDark), TRS(Vector3(0), {90, 0, 0}));
    b.Add(MeshBuilder::Cylinder(radius * 0.72f, radius * 0.26f, 18, kGold), TRS(Vector3(0), {90, 0, 0}));
    b.Add(MeshBuilder::Box({radius * 0.18f, radius * 0.8f, radius * 0.3f}, kGoldDark));
    return b.BuildShared(true);
}

MeshPtr ParachuteMesh(float radius) {
    MeshBuilder b("Parachute");
    // The canopy: a red dome with a white band and crown.
    b.Add(Lathe({{0, radius * 0.62f}, {radius * 0.5f, radius * 0.52f}, {radius * 0.85f, radius * 0.28f}, {radius, 0},
                 {radius * 0.9f, 0.02f}, {0, radius * 0.5f}}, 20, kCanopyA));
    b.Add(Lathe({{0, radius * 0.66f}, {radius * 0.3f, radius * 0.6f}, {radius * 0.3f, radius * 0.5f}, {0, radius * 0.55f}},
                16, kCanopyB));
    b.Add(Annulus(radius * 0.78f, radius * 0.88f, 0.06f, 20, kCanopyB), TRS({0, radius * 0.2f, 0}));
    // Lines down to the harness.
    const float drop = radius * 1.1f;
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 6;
        const Vector3 top(radius * 0.95f * std::cos(a), 0, radius * 0.95f * std::sin(a)), bottom(0, -drop, 0);
        const Vector3 mid = (top + bottom) * 0.5f, d = bottom - top;
        // A box as long as the line, centred halfway and turned so its y axis follows `d`.
        b.Add(MeshBuilder::Box({0.03f, glm::length(d), 0.03f}, kLine), mid, AimUp(d));
    }
    b.Add(MeshBuilder::BevelledBox({0.4f, 0.25f, 0.4f}, 0.04f, kLine), TRS({0, -drop, 0}));
    return b.BuildShared(true);
}

MeshPtr DropSurfaceMesh(const Vector3& size) {
    MeshBuilder b("DropSurface");
    b.Add(MeshBuilder::BevelledBox(size, std::min(0.06f, size.y * 0.3f), kDrop));
    // Down arrows painted on the top.
    const float s = std::min(size.x, size.z) * 0.3f;
    for (int i = -1; i <= 1; i += 2) {
        const Vector3 at(static_cast<float>(i) * size.x * 0.25f, size.y / 2 + 0.005f, 0);
        // The shaft and head meet at z = -0.25 s and the tip lies at -0.85 s, so the arrow points
        // along -z. Half its thickness is added to the height to rest it on the surface.
        b.Add(MeshBuilder::Box({s * 0.25f, 0.01f, s}, kDropArrow), TRS(at + Vector3(0, 0, s * 0.25f)));
        b.Add(Prism({{-s * 0.5f, 0}, {s * 0.5f, 0}, {0, -s * 0.6f}}, 0.01f, kDropArrow), TRS(at - Vector3(0, 0, s * 0.25f), {90, 0, 0}));
    }
    return b.BuildShared(true);
}

MeshPtr ClonePortalMesh(float radius) {
    MeshBuilder b("ClonePortal");
    b.Add(MeshBuilder::Torus(radius, 0.16f, 28, 8, kPortal));
    // The rim's tube reaches 0.03 into the main one (radius + 0.13 against + 0.16), so no gap
    // opens between them.
    b.Add(MeshBuilder::Torus(radius + 0.2f, 0.07f, 28, 6, kPortalRim));
    return b.BuildShared(true);
}

MaterialPtr PortalLabelMaterial() {
    static MaterialPtr m = [] {
        auto mat = engine::Material::Create({1, 1, 1, 1}, false, true);
        mat->name = "PortalLabel";
        return mat;
    }();
    return m;
}

MeshPtr TurningPlatformMesh(const Vector3& size) {
    MeshBuilder b("TurningPlatform");
    // The bevel is capped at 30 percent of the height, so a slab 0.1 thick gets 0.03 and its edges
    // cannot meet.
    b.Add(MeshBuilder::BevelledBox(size, std::min(0.06f, size.y * 0.3f), kPlatform));
    const float s = std::min(size.x, size.z) * 0.35f;
    b.Add(MeshBuilder::Box({s * 1.2f, 0.01f, s * 0.22f}, kPlatformArrow), TRS({-s * 0.2f, size.y / 2 + 0.005f, 0}));
    b.Add(Prism({{0, s * 0.3f}, {0, -s * 0.3f}, {s * 0.45f, 0}}, 0.01f, kPlatformArrow),
          TRS({s * 0.4f, size.y / 2 + 0.005f, 0}, {90, 0, 0}));
    return b.BuildShared(true);
}

MeshPtr PillarMesh(float height) {
    MeshBuilder b("Pillar");
    // Hangs from its origin down to -height, so it is placed by its top.
    b.Add(MeshBuilder::Cylinder(0.3f, height, 10, course::kSteelDark), TRS({0, -height / 2, 0}));
    return b.BuildShared(true);
}

}  // namespace content
