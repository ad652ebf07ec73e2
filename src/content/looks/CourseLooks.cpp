/*
 * Turns the sizes a level gives into meshes for the course pieces, and hands out the materials
 * they are drawn with. A mesh function first forces its sizes positive, then adds coloured boxes,
 * prisms, lathed shapes and rings to a local MeshBuilder and builds one mesh from them. The
 * GroundSlabBody, CrateBody and SpikeBaseBox functions repeat the proportions of their meshes to
 * give the solid box inside, so each pair must change together. The state kept between calls is
 * the three materials, created on first use. SpikeBlockMesh alone goes on working on its mesh
 * after building it, to add draw orders.
 */
#include "content/looks/CourseLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/looks/Palette.h"
#include "content/looks/ShapeKit.h"

namespace content {

namespace {

using namespace kit;
using namespace course;

// std::atan2 gives radians while TRS takes its angles in degrees, so computed slopes go through
// this factor.
constexpr float kDeg = engine::math::kRad2Deg;
// Ways round a spike block has a nearest-first draw order for (evenly spaced about its up axis).
constexpr int kSpikeDrawOrders = 8;

// A small deterministic stream for shard outlines: looks must not draw from the game's seeded source.
struct Hash {
    // The whole state of the stream. Unsigned arithmetic wraps at 32 bits, so the same seed gives
    // the same sequence on every run and platform.
    std::uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // The low 8 bits are dropped, as they are the least random in a generator of this kind.
        // The 24 left fit a float exactly, so the result is at least 0 and strictly below 1;
        // callers rely on that when they cast a scaled value to int.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// Makes a size usable on each axis: a negative one is mirrored and a zero one becomes a thin
// sheet, so (-2, 0, 3) turns into (2, 0.01, 3). Mesh and body functions both apply it, which keeps
// them in agreement for odd input too.
Vector3 Positive(const Vector3& v) { return glm::max(glm::abs(v), Vector3(0.01f)); }

// No caller passes `flat`, so the default here decides it for all the pieces at once.
MeshPtr Shared(MeshBuilder& b, bool flat = true) { return b.BuildShared(flat); }

// A flat ring about y of square section (2 * half wide and high) in sectors of alternating colours:
// hazard stripes, planks. Sectors tile the ring exactly, so its outer radius is radius + half.
void StripedRing(MeshBuilder& b, float radius, float half, int segments, Color a, Color c, float y = 0) {
    // The inner radius stops at the axis when the section is wider than the ring. The colours
    // alternate by index, so `segments` must be even, or the first and last sectors would meet in
    // the same colour.
    float inner = std::max(radius - half, 0.0f), outer = radius + half;
    for (int i = 0; i < segments; ++i) {
        float u0 = 2 * engine::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        float u1 = 2 * engine::math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Mesh sector = Prism({{inner * std::cos(u0), inner * std::sin(u0)}, {outer * std::cos(u0), outer * std::sin(u0)},
                             {outer * std::cos(u1), outer * std::sin(u1)}, {inner * std::cos(u1), inner * std::sin(u1)}},
                            2 * half, i % 2 ? c : a);
        // The outline lies in x, y: turn it into the xz plane.
        b.Add(sector, TRS({0, y, 0}, {90, 0, 0}));
    }
}

}  // namespace

// The function-local static is built once, on the first call, and that same pointer is returned
// from then on. Changing the material through it therefore changes every piece that uses it.
MaterialPtr CourseMaterial() {
    static MaterialPtr m = [] {
        auto mat = engine::Material::Create({1, 1, 1, 1});
        mat->name = "Course";
        return mat;
    }();
    return m;
}

MaterialPtr GlassMaterial() {
    static MaterialPtr m = [] {
        auto mat = engine::Material::Create(kGlass, true);
        mat->name = "Glass";
        mat->emission = {0.05f, 0.08f, 0.1f, 1};
        return mat;
    }();
    return m;
}

MaterialPtr DeathTriggerMaterial() {
    static MaterialPtr m = [] {
        auto mat = engine::Material::Create(kDeath, true, true);
        mat->name = "DeathTrigger";
        return mat;
    }();
    return m;
}

namespace {

// The slab's tiles and rim lie this deep in its top, on a plain box below.
float SlabInlay(const Vector3& size) { return std::min(0.03f, size.y * 0.25f); }

// A solid box a hair inside `box`: a piece lying flush on its faces is never taken for hidden.
engine::Bounds Inside(const engine::Bounds& box) {
    // Each face moves in by 0.001. The clamp keeps the half sizes of a very thin box at zero
    // instead of letting them turn negative.
    return {box.center, glm::max(box.extents - Vector3(0.001f), Vector3(0))};
}

}  // namespace

// Must describe the same box as the first one added in GroundSlabMesh. For a height of 1 that box
// runs from -0.5 to 0.47, its centre lowered by half the inlay so that its bottom stays on the
// slab's bottom.
engine::Bounds GroundSlabBody(const Vector3& sizeIn) {
    const Vector3 size = Positive(sizeIn);
    const float inlay = SlabInlay(size);
    return Inside({Vector3(0, -inlay * 0.5f, 0), Vector3(size.x, size.y - inlay, size.z) * 0.5f});
}

MeshPtr GroundSlabMesh(const Vector3& sizeIn) {
    Vector3 size = Positive(sizeIn);
    MeshBuilder b("GroundSlab");
    // At 8% of the shorter side at most, the two rims together take no more than 16% of either
    // side, so there is always room for tiles.
    float inlay = SlabInlay(size), rim = std::min(0.12f, std::min(size.x, size.z) * 0.08f);
    float top = size.y * 0.5f;
    b.Add(MeshBuilder::Box({size.x, size.y - inlay, size.z}, kSlabSide), TRS({0, -inlay * 0.5f, 0}));
    // Light rim round the top edges, then a chequer of tiles inside it with grout gaps between.
    for (float s : {-1.0f, 1.0f}) {
        b.Add(MeshBuilder::Box({size.x, inlay, rim}, kSlabEdge), TRS({0, top - inlay * 0.5f, s * (size.z - rim) * 0.5f}));
        // These strips are shortened by a rim at both ends because the pair along x already fills
        // the corners; overlapping coplanar tops would flicker.
        b.Add(MeshBuilder::Box({rim, inlay, size.z - 2 * rim}, kSlabEdge),
              TRS({s * (size.x - rim) * 0.5f, top - inlay * 0.5f, 0}));
    }
    Vector3 inner(size.x - 2 * rim, 0, size.z - 2 * rim);
    // Tiles are about 2 wide: a slab 10 wide has 9.76 inside its rims, which gives 5 tiles of
    // 1.952. The upper limit caps the mesh at 256 tiles, so on very large slabs the tiles grow
    // instead of multiplying.
    int nx = std::clamp(static_cast<int>(std::lround(inner.x / 2)), 1, 16);
    int nz = std::clamp(static_cast<int>(std::lround(inner.z / 2)), 1, 16);
    float tx = inner.x / static_cast<float>(nx), tz = inner.z / static_cast<float>(nz);
    // Limited to 5% of a tile so that small tiles keep a positive size. The gaps are left empty,
    // and the top of the box below shows through as the grout.
    float gap = std::min(0.04f, std::min(tx, tz) * 0.05f);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            Vector3 c(-inner.x * 0.5f + tx * (static_cast<float>(i) + 0.5f), top - inlay * 0.5f,
                      -inner.z * 0.5f + tz * (static_cast<float>(j) + 0.5f));
            b.Add(MeshBuilder::Box({tx - gap, inlay, tz - gap}, (i + j) % 2 ? kSlabTopB : kSlabTopA), TRS(c));
        }
    return Shared(b);
}

MeshPtr RampMesh(const Vector3& sizeIn) {
    Vector3 size = Positive(sizeIn);
    MeshBuilder b("Ramp");
    b.Add(MeshBuilder::Wedge(size, kRamp));
    // The slope runs from the low -z edge to the high +z edge and passes through the origin, so
    // the rails need no offset in y or z. With a height of 3 and a depth of 4 it is 5 long at
    // about 36.9 degrees; the angle is negated below because a negative turn about x lifts the +z
    // end.
    float slope = std::atan2(size.y, size.z), length = std::sqrt(size.y * size.y + size.z * size.z);
    // The rails and stripes are 2 * raise thick and centred on the slope, so half is sunk in the
    // wedge and 0.03 stands out.
    float rail = std::min(0.1f, size.x * 0.08f), raise = 0.03f;
    for (float s : {-1.0f, 1.0f})
        b.Add(MeshBuilder::Box({rail, raise * 2, length}, kRampStripe),
              TRS(Vector3(s * (size.x - rail) * 0.5f, 0, 0), {-slope * kDeg, 0, 0}));
    // Chevrons across the slope, one every metre or so.
    int stripes = std::clamp(static_cast<int>(length / 1.2f), 1, 24);
    for (int i = 0; i < stripes; ++i) {
        // Stripes are centred in equal shares of the slope: with 4 of them t is 0.125, 0.375,
        // 0.625 and 0.875, which leaves half a space at both ends.
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(stripes);
        Vector3 at(0, -size.y * 0.5f + t * size.y, -size.z * 0.5f + t * size.z);
        b.Add(MeshBuilder::Box({size.x - 2 * rail, raise * 2, std::min(0.25f, length * 0.08f)}, kRampStripe),
              TRS(at, {-slope * kDeg, 0, 0}));
    }
    return Shared(b);
}

MeshPtr SawRingMesh(float radius, float thickness) {
    radius = std::max(radius, 0.1f);
    thickness = std::max(thickness, 0.02f);
    MeshBuilder b("SawRing");
    // Clearing the lowest bit makes the count even, as StripedRing needs: a radius of 2.2 gives
    // 35, then 34. Both limits are even, so the result stays within them.
    int segments = std::clamp(static_cast<int>(radius * 16), 24, 64) & ~1;
    StripedRing(b, radius, thickness * 0.5f, segments, kHazardYellow, kHazardBlack);
    return Shared(b);
}

MeshPtr SawBladeMesh(float radius) {
    radius = std::max(radius, 0.05f);
    MeshBuilder b("SawBlade");
    float thick = std::max(radius * 0.04f, 0.01f);
    b.Add(MeshBuilder::Cylinder(radius * 0.84f, thick, 24, kSteel));
    // The hub and the ring after it are thicker than the disc, so their faces stand clear of its
    // faces instead of coinciding with them.
    b.Add(MeshBuilder::Cylinder(radius * 0.2f, thick * 2.4f, 12, kSteelDark));
    b.Add(Annulus(radius * 0.5f, radius * 0.56f, thick * 1.3f, 24, kSteelDark));
    // About one tooth per 0.1 of circumference: a radius of 0.5 gives 31.
    int teeth = std::clamp(static_cast<int>(2 * engine::math::kPi * radius / 0.1f), 12, 48);
    // Half a tooth's share of the disc's rim, so bases 2 * w wide go once round it. The teeth
    // start at 0.8 of the radius, inside the disc's 0.84, which leaves no gap between tooth and
    // disc.
    float w = engine::math::kPi * radius * 0.84f / static_cast<float>(teeth);
    // A hooked tooth in the plane: base on the disc's rim, tip leaning forward.
    Mesh tooth = Prism({{radius * 0.8f, -w}, {radius * 0.8f, w}, {radius, w * 0.9f}}, thick, kSteel);
    // The right-hand transform acts first: it lays the tooth flat in the xz plane, and only then
    // is it turned about y to its place. Swapped, the teeth would leave the plane of the disc.
    for (int i = 0; i < teeth; ++i)
        b.Add(tooth, TRS(Vector3(0), {0, 360.0f * static_cast<float>(i) / static_cast<float>(teeth), 0}) *
                         TRS(Vector3(0), {90, 0, 0}));
    return Shared(b);
}

MeshPtr GlassPaneMesh(const Vector3& size) {
    MeshBuilder b("GlassPane");
    b.Add(MeshBuilder::Box(Positive(size)));
    return Shared(b);
}

// Both forms fill the same outer size, so one can replace the other without a jump in outline. The
// bevel follows the shortest side, so on a thin block the bevels of opposite faces cannot meet.
MeshPtr GlassBlockMesh(const Vector3& sizeIn, bool bevelled) {
    Vector3 size = Positive(sizeIn);
    MeshBuilder b("GlassBlock");
    if (bevelled)
        b.Add(MeshBuilder::BevelledBox(size, std::min(size.x, std::min(size.y, size.z)) * 0.08f));
    else
        b.Add(MeshBuilder::Box(size));
    return Shared(b);
}

MeshPtr GlassShardMesh(float size, int variant) {
    size = std::max(size, 0.02f);
    // The seed depends on `variant` alone, so a given variant keeps its outline at any size. The
    // cast to unsigned makes negative variants valid and lets the product wrap.
    Hash h{static_cast<std::uint32_t>(variant) * 2654435761u + 17u};
    std::vector<Vector2> outline;
    int corners = 3 + static_cast<int>(h.Next() * 2);  // triangles and quadrilaterals
    float start = h.Next() * 6.28f;
    for (int i = 0; i < corners; ++i) {
        // The jitter is at most 0.3 of a step, so corners keep their order round the centre and
        // the outline cannot cross itself. The order of the draws matters: adding or moving one
        // changes the shape of every variant.
        float a = start + 6.28f * (static_cast<float>(i) + 0.3f * h.Next()) / static_cast<float>(corners);
        float r = size * (0.3f + 0.25f * h.Next());
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    MeshBuilder b("GlassShard");
    b.Add(Prism(outline, std::max(0.01f, size * 0.06f)));
    return Shared(b);
}

MeshPtr WoodRingMesh(float radius, float thickness) {
    radius = std::max(radius, 0.1f);
    thickness = std::max(thickness, 0.02f);
    MeshBuilder b("WoodRing");
    // Even for the same reason as in SawRingMesh; a radius of 3.5 gives 35, then 34 planks.
    int planks = std::clamp(static_cast<int>(radius * 10), 24, 64) & ~1;
    StripedRing(b, radius, thickness * 0.5f, planks, kWood, kWoodDark);
    return Shared(b);
}

MeshPtr WoodShardMesh(float size, int variant) {
    size = std::max(size, 0.02f);
    Hash h{static_cast<std::uint32_t>(variant) * 2246822519u + 5u};
    // `w` is half the width, so a splinter is 0.3 to 0.5 of `size` wide and 0.7 to 1 of it long.
    float len = size * (0.7f + 0.3f * h.Next()), w = size * (0.15f + 0.1f * h.Next());
    // A splinter: a plank piece broken to a point at one end.
    std::vector<Vector2> outline{{-w, -len * 0.5f}, {w, -len * 0.5f}, {w, len * (0.1f + 0.2f * h.Next())},
                                 {w * (h.Next() - 0.5f), len * 0.5f}, {-w, len * 0.2f}};
    MeshBuilder b("WoodShard");
    b.Add(Prism(outline, w * 0.8f, variant % 2 ? kWoodDark : kWood));
    return Shared(b);
}

engine::Bounds SpikeBaseBox(const Vector3& sizeIn) {
    const Vector3 size = Positive(sizeIn);
    // The same 0.35 and 0.15 shape the base in SpikeBlockMesh. For a height of 1 the base is 0.35
    // high with a bevel of 0.0525, and its centre is at y = -0.325.
    const float base = size.y * 0.35f, bevel = base * 0.15f;
    // Inside the bevels: the part of the base that is solid all through.
    return {Vector3(0, -size.y * 0.5f + base * 0.5f, 0), Vector3(size.x, base, size.z) * 0.5f - Vector3(bevel)};
}

MeshPtr SpikeBlockMesh(const Vector3& sizeIn, int sides, int merge) {
    Vector3 size = Positive(sizeIn);
    MeshBuilder b("SpikeBlock");
    float base = size.y * 0.35f;
    merge = std::max(merge, 1);
    // The count is limited before it is divided, so merged spikes cover the same field with larger
    // cells. A side of 3 gives 10 spikes 0.3 apart, and with a merge of 3 it gives 3 spikes 1
    // apart. A merge larger than the count leaves one spike.
    int nx = std::max(1, std::clamp(static_cast<int>(std::lround(size.x / 0.3f)), 1, 24) / merge);
    int nz = std::max(1, std::clamp(static_cast<int>(std::lround(size.z / 0.3f)), 1, 24) / merge);
    float cx = size.x / static_cast<float>(nx), cz = size.z / static_cast<float>(nz);
    // The spike's diameter is 84% of the narrower cell side, so neighbours do not touch.
    float r = std::min(cx, cz) * 0.42f, height = size.y - base;
    // The spikes stand on the block, so their bases are never seen: half the triangles of a spike field.
    const Mesh spike = MeshBuilder::Cone(r, height, sides, kSteel, false);
    // Kept in the order in which the spikes are added, because the draw orders below find a
    // spike's indices from its position in this list.
    std::vector<Vector3> centres;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            centres.emplace_back(-size.x * 0.5f + cx * (static_cast<float>(i) + 0.5f), -size.y * 0.5f + base + height * 0.5f,
                                 -size.z * 0.5f + cz * (static_cast<float>(j) + 0.5f));
            b.Add(spike, TRS(centres.back()));
        }
    // The base after the spikes: where they stand on it its top is hidden, and a software rasteriser
    // rejects those pixels at the depth test instead of shading them first and the spikes over them.
    b.Add(MeshBuilder::BevelledBox({size.x, base, size.z}, base * 0.15f, kSpikeBase), TRS({0, -size.y * 0.5f + base * 0.5f, 0}));
    MeshPtr mesh = Shared(b);
    // Seen from the side the spikes hide one another: a draw order for each way round, nearest spikes
    // first, so what they hide fails the depth test instead of being shaded and then covered.
    const std::size_t perSpike = spike.indices.size(), spikeIndices = perSpike * centres.size();
    // With fewer indices than the spikes alone should have, the slices below would run past the
    // end, so the mesh is returned without draw orders.
    if (mesh->indices.size() < spikeIndices) return mesh;
    std::vector<std::size_t> byDepth(centres.size());
    for (int k = 0; k < kSpikeDrawOrders; ++k) {
        const float a = 2 * engine::math::kPi * static_cast<float>(k) / static_cast<float>(kSpikeDrawOrders);
        const Vector3 towards(std::cos(a), 0, std::sin(a));
        // Starting again from index order makes the stable sort settle ties by index, whatever the
        // previous direction left behind.
        for (std::size_t s = 0; s < byDepth.size(); ++s) byDepth[s] = s;
        std::stable_sort(byDepth.begin(), byDepth.end(), [&](std::size_t p, std::size_t q) {
            return glm::dot(centres[p], towards) < glm::dot(centres[q], towards);
        });
        engine::Mesh::DrawOrder& order = mesh->drawOrders.emplace_back();
        order.towards = towards;
        // Each draw order lists the same triangles over the same vertices and differs only in
        // sequence, so a block carries eight more index lists of full length.
        order.indices.reserve(mesh->indices.size());
        auto at = [&](std::size_t i) { return mesh->indices.begin() + static_cast<std::ptrdiff_t>(i); };
        for (std::size_t s : byDepth) order.indices.insert(order.indices.end(), at(s * perSpike), at((s + 1) * perSpike));
        order.indices.insert(order.indices.end(), at(spikeIndices), mesh->indices.end());  // the base last
    }
    // The draw orders were added after the mesh was built, so this has to follow the last of them.
    mesh->MarkChanged();
    return mesh;
}

namespace {

// The crate's planks are this thick, standing half their thickness off its box.
float CratePlank(const Vector3& size) { return std::min(size.x, std::min(size.y, size.z)) * 0.12f; }

}  // namespace

engine::Bounds CrateBody(const Vector3& sizeIn) {
    const Vector3 size = Positive(sizeIn);
    // Matches the plain box in CrateMesh before Inside shrinks it by its hair.
    return Inside({Vector3(0), (size - Vector3(CratePlank(size) * 0.5f)) * 0.5f});
}

MeshPtr CrateMesh(const Vector3& sizeIn) {
    Vector3 size = Positive(sizeIn);
    MeshBuilder b("Crate");
    float e = CratePlank(size);
    // For a crate of side 1 the planks are 0.12 thick and the box is 0.94 wide. Its faces lie at
    // 0.47 and the planks reach 0.5, so the planks stand 0.03 proud while the whole crate keeps
    // its given size.
    b.Add(MeshBuilder::Box(size - Vector3(e * 0.5f), kWood));
    // Dark planks along the twelve edges and a diagonal brace across the front and back.
    for (float s : {-1.0f, 1.0f})
        for (float t : {-1.0f, 1.0f}) {
            // Each pair of signs places one plank along each axis, which makes twelve. They run
            // the full length and overlap in the corners, where their equal colour hides it.
            b.Add(MeshBuilder::Box({size.x, e, e}, kWoodDark), TRS({0, s * (size.y - e) * 0.5f, t * (size.z - e) * 0.5f}));
            b.Add(MeshBuilder::Box({e, size.y, e}, kWoodDark), TRS({s * (size.x - e) * 0.5f, 0, t * (size.z - e) * 0.5f}));
            b.Add(MeshBuilder::Box({e, e, size.z}, kWoodDark), TRS({s * (size.x - e) * 0.5f, t * (size.y - e) * 0.5f, 0}));
        }
    // The brace spans the opening between the edge planks: for a side of 1 that is 0.76 by 0.76,
    // so it lies at 45 degrees and is about 1.07 long.
    float diag = std::atan2(size.y - 2 * e, size.x - 2 * e) * kDeg;
    float len = std::sqrt((size.x - 2 * e) * (size.x - 2 * e) + (size.y - 2 * e) * (size.y - 2 * e));
    // The sign also flips the angle, so the brace leans the same way on both faces when each is
    // seen from outside.
    for (float s : {-1.0f, 1.0f})
        b.Add(MeshBuilder::Box({len, e, e * 0.5f}, kWoodDark), TRS({0, 0, s * (size.z - e * 0.5f) * 0.5f}, {0, 0, s * diag}));
    return Shared(b);
}

MeshPtr BarrelMesh(float radius, float height) {
    radius = std::max(radius, 0.05f);
    height = std::max(height, 0.05f);
    MeshBuilder b("Barrel");
    float h = height * 0.5f;
    b.Add(Lathe({{radius * 0.86f, -h}, {radius * 0.96f, -h * 0.5f}, {radius, 0}, {radius * 0.96f, h * 0.5f}, {radius * 0.86f, h}},
                14, kBarrel));
    // Hoop heights are fractions of the half height, and the hoop radius shrinks towards the ends
    // along with the barrel.
    for (float y : {-0.78f, -0.3f, 0.3f, 0.78f}) {
        float r = radius * (1.0f - 0.14f * std::fabs(y)) + 0.01f;
        b.Add(Annulus(r * 0.9f, r, height * 0.05f, 14, kHazardBlack), TRS({0, y * h, 0}));
    }
    // Centred on the top edge, so half of the lid's thickness rises above height / 2.
    b.Add(MeshBuilder::Cylinder(radius * 0.7f, height * 0.02f, 14, kHazardYellow), TRS({0, h, 0}));
    return Shared(b);
}

MeshPtr DeathTriggerMesh(const Vector3& size) {
    MeshBuilder b("DeathTrigger");
    b.Add(MeshBuilder::Box(Positive(size)));
    return Shared(b);
}

MeshPtr LaunchPlatformMesh(float radius, float height) {
    radius = std::max(radius, 0.1f);
    height = std::max(height, 0.05f);
    MeshBuilder b("LaunchPlatform");
    // The lip is at most 30% of the height, so some side wall always remains. With a height of 1
    // the wall ends at 0.42 and the top disc fills 0.42 to 0.5.
    float h = height * 0.5f, lip = std::min(0.08f, height * 0.3f);
    b.Add(Lathe({{radius, -h}, {radius * 0.94f, h - lip}}, 24, kPlatform));
    b.Add(MeshBuilder::Cylinder(radius * 0.94f, lip, 24, kPlatformTop), TRS({0, h - lip * 0.5f, 0}));
    StripedRing(b, radius * 0.97f, lip * 0.5f, 24, kHazardYellow, kHazardBlack, h - lip * 0.5f);
    // Slightly thicker than the lip, so this ring shows above the disc instead of sharing its
    // surface.
    b.Add(Annulus(radius * 0.3f, radius * 0.36f, lip * 1.1f, 24, kSlabEdge), TRS({0, h - lip * 0.5f, 0}));
    return Shared(b);
}

MeshPtr FinishTargetMesh(const std::array<float, 3>& radiiIn) {
    std::array<float, 3> r = radiiIn;
    // Forces the radii to rise by at least 0.05, so {1, 1, 1} becomes 1, 1.05 and 1.1. That is
    // more than half a line's width, 0.045, so every coloured ring keeps a positive width.
    r[0] = std::max(r[0], 0.05f);
    r[1] = std::max(r[1], r[0] + 0.05f);
    r[2] = std::max(r[2], r[1] + 0.05f);
    MeshBuilder b("FinishTarget");
    const float h = kFinishTargetHeight, line = 0.09f;
    const Color fill[3] = {kRingCentre, kRingMiddle, kRingOuter};
    for (int i = 0; i < 3; ++i) {
        float inner = i == 0 ? 0 : r[static_cast<std::size_t>(i - 1)];
        // Each piece is raised by half its own height so that it rests on y = 0. The outer two
        // rings start under the middle of the previous line, which hides the overlap by being
        // higher.
        b.Add(Annulus(inner, r[static_cast<std::size_t>(i)] - line * 0.5f, h * 0.8f, 48, fill[i]), TRS({0, h * 0.4f, 0}));
        // Dark line on each boundary, a touch higher, so the rings stay apart from far away.
        b.Add(Annulus(r[static_cast<std::size_t>(i)] - line * 0.5f, r[static_cast<std::size_t>(i)] + line * 0.5f, h, 48,
                      kRingLine),
              TRS({0, h * 0.5f, 0}));
    }
    return Shared(b);
}

engine::Color MultiplierSquareColor(int index) {
    auto n = static_cast<int>(kSquares.size());
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: -1 picks the last colour, and indices past the end start over.
    return kSquares[static_cast<std::size_t>(((index % n) + n) % n)];
}

namespace {
void AddSquare(MeshBuilder& b, int index, float size, const Vector3& at) {
    const float h = kMultiplierSquareHeight, border = size * 0.07f;
    Color c = MultiplierSquareColor(index);
    // Moves each channel 55% of the way to white: 0.2 becomes 0.64.
    Color pale{c.r + (1 - c.r) * 0.55f, c.g + (1 - c.g) * 0.55f, c.b + (1 - c.b) * 0.55f, 1};
    b.Add(MeshBuilder::Box({size - 2 * border, h, size - 2 * border}, c), TRS(at));
    for (float s : {-1.0f, 1.0f}) {
        b.Add(MeshBuilder::Box({size, h, border}, kSlabEdge), TRS(at + Vector3(0, 0, s * (size - border) * 0.5f)));
        b.Add(MeshBuilder::Box({border, h, size - 2 * border}, kSlabEdge), TRS(at + Vector3(s * (size - border) * 0.5f, 0, 0)));
    }
    // The label panel sits a hair proud of the tile.
    b.Add(MeshBuilder::Box({size * 0.5f, 0.01f, size * 0.34f}, pale), TRS(at + Vector3(0, h * 0.5f + 0.004f, 0)));
}
}  // namespace

MeshPtr MultiplierSquareMesh(int index, float size) {
    size = std::max(size, 0.1f);
    MeshBuilder b("MultiplierSquare");
    AddSquare(b, index, size, Vector3(0));
    return Shared(b);
}

MeshPtr MultiplierSquaresMesh(int count, float size, float gap) {
    size = std::max(size, 0.1f);
    gap = std::max(gap, 0.0f);
    MeshBuilder b("MultiplierSquares");
    // Centres are size + gap apart: with a size of 2 and a gap of 0.1, square 3 is at z = 6.3. A
    // count of zero or less adds nothing, and more than 64 is cut to 64.
    for (int i = 0; i < std::clamp(count, 0, 64); ++i) AddSquare(b, i, size, {0, 0, static_cast<float>(i) * (size + gap)});
    return Shared(b);
}

namespace {
void AddCannonBase(MeshBuilder& b) {
    const float pivot = kCannonPivotHeight;
    b.Add(MeshBuilder::BevelledBox({0.9f, 0.35f, 1.3f}, 0.06f, kCannonBase), TRS({0, 0.42f, -0.1f}));
    for (float s : {-1.0f, 1.0f}) {
        // Cheeks that hold the trunnions, and wheels on the ground.
        b.Add(Prism({{-0.5f, 0}, {0.45f, 0}, {0.15f, 0.42f}, {-0.15f, 0.42f}}, 0.12f, kCannonBase),
              TRS({s * 0.39f, 0.55f, -0.1f}, {0, 90, 0}));
        // The trunnions sit at z = 0 and the pivot height, the point the barrel turns about; the
        // quarter turn about z lays the cylinder along x.
        b.Add(MeshBuilder::Cylinder(0.1f, 0.14f, 10, kCannonBand), TRS({s * 0.43f, pivot, 0}, {0, 0, 90}));
        for (float z : {-0.55f, 0.35f}) {
            // The wheel's centre is as high as its radius, so it just touches the ground at y = 0.
            b.Add(MeshBuilder::Cylinder(0.3f, 0.12f, 14, kWoodDark), TRS({s * 0.52f, 0.3f, z}, {0, 0, 90}));
            b.Add(MeshBuilder::Cylinder(0.1f, 0.16f, 8, kCannonIron), TRS({s * 0.52f, 0.3f, z}, {0, 0, 90}));
        }
    }
}
void AddCannonBarrel(MeshBuilder& b, float length, float radius, const Matrix4& at) {
    // The pivot is at 0, a quarter of the length from the breech: a length of 2.2 runs from -0.55
    // to 1.65.
    float back = -length * 0.25f, front = length * 0.75f;
    // Lathed along y from the breech to the muzzle, then laid along +z.
    Matrix4 lay = at * TRS(Vector3(0), {90, 0, 0});
    b.Add(Lathe({{radius * 0.5f, back - radius * 0.3f},
                 {radius * 1.05f, back},
                 {radius * 1.0f, back + length * 0.3f},
                 {radius * 0.82f, front - radius * 0.6f},
                 {radius * 0.95f, front - radius * 0.3f},
                 {radius * 0.95f, front}},
                16, kCannonIron),
          lay);
    for (float t : {0.05f, 0.45f, 0.85f}) {
        float y = back + (front - back) * t;
        // Follows the barrel's taper so the hoops stand just outside it: at the default sizes the
        // middle hoop is 0.98 of the radius where the barrel is about 0.96.
        float r = radius * (t < 0.3f ? 1.07f : (t < 0.6f ? 0.98f : 0.9f));
        b.Add(Annulus(r * 0.9f, r, radius * 0.22f, 16, kCannonBand), lay * TRS({0, y, 0}));
    }
    // The bore is a dark disc over the closed muzzle, set slightly forward so that it covers the
    // iron.
    b.Add(MeshBuilder::Cylinder(radius * 0.62f, radius * 0.05f, 16, kHazardBlack), lay * TRS({0, front + radius * 0.02f, 0}));
    // The knob overlaps the breech and reaches 0.72 of the radius behind `back`, so the mesh
    // extends further back than a quarter of its length.
    b.Add(MeshBuilder::Sphere(radius * 0.32f, 8, 6, kCannonIron), lay * TRS({0, back - radius * 0.4f, 0}));
}
}  // namespace

MeshPtr CannonBaseMesh() {
    MeshBuilder b("CannonBase");
    AddCannonBase(b);
    return Shared(b);
}

MeshPtr CannonBarrelMesh(float length, float radius) {
    MeshBuilder b("CannonBarrel");
    // No placement is applied, so the pivot is the mesh's origin and turning the object aims the
    // barrel.
    AddCannonBarrel(b, std::max(length, 0.2f), std::max(radius, 0.05f), Matrix4(1));
    return Shared(b);
}

MeshPtr CannonMesh() {
    MeshBuilder b("Cannon");
    AddCannonBase(b);
    // These sizes repeat the defaults of CannonBarrelMesh and must follow them, or this cannon
    // would differ from one put together from base and barrel.
    AddCannonBarrel(b, 2.2f, 0.32f, TRS({0, kCannonPivotHeight, 0}));
    return Shared(b);
}

}  // namespace content
