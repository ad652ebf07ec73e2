/*
 * Models every skin as 15 separate body-part meshes, each in the frame of its own bone.
 * SkinPieceMesh checks its arguments, creates the SkinDesign for the skin, and has Build send the
 * part to one virtual method, which adds coloured shapes to a Piece. The base class draws a plain
 * humanoid; a skin recolours its regions, overrides single parts, or replaces them all. Finished
 * meshes and materials stay in static caches, so the modelling runs once for each pair of skin and
 * part. Neighbouring parts share no geometry, so limb ends are rounded and their radii nearly
 * match, which keeps the joints closed when they bend.
 */
#include "content/looks/SkinModels.h"

#include <array>
#include <cmath>
#include <memory>

#include "content/HumanoidShape.h"
#include "content/looks/Palette.h"
#include "content/looks/ShapeKit.h"
#include "platform/engine/Log.h"
#include "save/BodyPartIndex.h"

namespace content {

namespace {

using namespace kit;
using game::SkinName;

// One body part being modelled. `side` is -1 for a left part (towards -x), +1 for a right one and 0
// on the centre line, so outward details land on the outer side of each limb.
struct Piece {
    // Collects the shapes of the part; its name becomes the mesh name.
    MeshBuilder mb;
    float side = 0;

    void Add(const Mesh& m, const Vector3& pos, const Vector3& euler = Vector3(0), const Vector3& scale = Vector3(1)) {
        mb.Add(m, TRS(pos, euler, scale));
    }
    void Ball(const Vector3& c, const Vector3& radii, Color col, int seg = 10, int rings = 7) {
        // A unit sphere stretched to the three radii, so one call covers both balls and
        // ellipsoids.
        Add(MeshBuilder::Sphere(1, seg, rings, col), c, Vector3(0), radii);
    }
    // Faceted lump: fur, hair, hide.
    void Lump(const Vector3& c, const Vector3& radii, Color col) {
        // Far fewer facets than Ball has, which is what makes it look like fur rather than smooth
        // skin.
        Add(MeshBuilder::Icosphere(1, 1, col), c, Vector3(0), radii);
    }
    void Block(const Vector3& c, const Vector3& size, Color col, float bevel = 0, const Vector3& euler = Vector3(0)) {
        // A bevel of 0 picks the plain box, which suits thin strips and markings that have no room
        // for rounded edges.
        Add(bevel > 0 ? MeshBuilder::BevelledBox(size, bevel, col) : MeshBuilder::Box(size, col), c, euler);
    }
    // A band around the bone's axis at height y.
    void Band(float y, float radius, float height, Color col, int seg = 10) {
        Add(MeshBuilder::Cylinder(radius, height, seg, col), Vector3(0, y, 0));
    }
    // A cone from `base` pointing along `dir`.
    void Spike(const Vector3& base, const Vector3& dir, float radius, float length, Color col, int seg = 6,
               const Vector3& scale = Vector3(1)) {
        // `dir` may have any length but zero. The cone is placed by its middle, hence the half
        // length: from z = 0.2 along +z with length 0.04 the middle is at 0.22 and the tip at
        // 0.24. `scale` works in the cone's own axes, with y along its length, so {0.45, 1, 1}
        // makes a thin plate of it.
        Vector3 d = engine::math::Normalized(dir);
        mb.Add(MeshBuilder::Cone(radius, length, seg, col), base + d * (length * 0.5f), AimUp(d), scale);
    }
    // A rod with rounded ends from a to b.
    void Rod(const Vector3& a, const Vector3& b, float radius, Color col, int seg = 6) {
        Vector3 d = b - a;
        float len = glm::length(d);
        // Without this, two equal points would lead to a division by zero in d / len.
        if (len < 1e-5f) return;
        mb.Add(MeshBuilder::Capsule(radius, len + 2 * radius, seg, 2, col), (a + b) * 0.5f, AimUp(d / len));
    }
    // A limb hanging from the joint down to y = -length.
    void LimbDown(float length, float top, float bottom, Color col, int seg = 8, float y0 = 0) {
        // Limb lengthens anything shorter than top + bottom, so a short, thick limb can reach
        // below -length. A positive y0 lifts the whole limb.
        Add(Limb(length, top, bottom, seg, col), Vector3(0, y0, 0));
    }
    // A flat marking facing along `normal` (a unit axis or any direction).
    void Mark(const Mesh& m, const Vector3& pos, const Vector3& normal) {
        // Markings are modelled facing +z, so the turn starts from the forward axis and not from
        // up as for rods and spikes.
        mb.Add(m, pos, engine::math::FromToRotation(engine::math::kForward, normal));
    }
    void Eye(const Vector3& pos, float r, Color white, Color pupil, const Vector3& look = {0, 0, 1}) {
        // Both balls are flattened along the look direction. The white reaches 0.55 r forward and
        // the pupil 0.45 r + 0.25 r = 0.7 r, so the pupil stands out of the white. For r = 0.04
        // that is 0.028 against 0.022.
        Vector3 n = engine::math::Normalized(look);
        Quaternion q = engine::math::FromToRotation(engine::math::kForward, n);
        mb.Add(MeshBuilder::Sphere(1, 8, 6, white), pos, q, Vector3(r, r, r * 0.55f));
        mb.Add(MeshBuilder::Sphere(1, 8, 5, pupil), pos + n * (r * 0.45f), q, Vector3(r * 0.5f, r * 0.5f, r * 0.25f));
    }
};

// Point on the front of an ellipsoid head (centre c, radii r) at (x, y), pushed out by `lift`.
Vector3 OnFace(const Vector3& c, const Vector3& r, float x, float y, float lift = 0) {
    // Solves the ellipsoid equation for z. With the default head, x = 0.045 and y = 0.16 give u =
    // 0.36 and v = 0.148, so w is about 0.92 and z about 0.115.
    float u = (x - c.x) / r.x, v = (y - c.y) / r.y;
    // A point beyond the head's outline would make the root negative. The clamp turns that into w
    // = 0, which puts the point at the depth of the centre.
    float w = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    // `lift` is added along z, not along the surface normal. Small negative values sink a feature
    // into the head so that no gap shows behind it.
    return {x, y, c.z + r.z * w + lift};
}

// The default humanoid: every part in the region colours below; a skin overrides what makes it itself.
class SkinDesign {
public:
    // The palette is kept by reference and must outlive the design; DesignOf passes an entry of
    // the constant table. The region colours are copies, which a derived constructor may change
    // before Build runs.
    explicit SkinDesign(const SkinPalette& p)
        : pal(p), top(p.main), sleeve(p.main), bottom(p.second), shoe(p.dark), sole(p.dark), glove(p.flesh),
          face(p.flesh) {}
    // Designs are deleted through a pointer to this class.
    virtual ~SkinDesign() = default;

    // Left and right limbs share a method and tell themselves apart by Piece::side. The default
    // case stands for the two hands, so the part index has to be checked before the call.
    void Build(int part, Piece& k) {
        switch (part) {
            case game::kPelvis: Pelvis(k); break;
            case game::kLeftThigh: case game::kRightThigh: Thigh(k); break;
            case game::kLeftCalf: case game::kRightCalf: Calf(k); break;
            case game::kLeftFoot: case game::kRightFoot: Foot(k); break;
            case game::kTorso: Torso(k); break;
            case game::kHead: Head(k); break;
            case game::kLeftArm: case game::kRightArm: Arm(k); break;
            case game::kLeftForearm: case game::kRightForearm: Forearm(k); break;
            default: Hand(k); break;
        }
    }

protected:
    virtual void Head(Piece& k) {
        // The neck spans y = -0.025 to 0.065 and runs into the head ball, whose lowest point is at
        // 0.005, so no gap opens between them.
        k.Band(0.02f, 0.05f, 0.09f, face, 8);
        k.Ball(kHeadC, kHeadR, face);
        DefaultEyes(k);
    }
    virtual void Torso(Piece& k) {
        // Waist and chest overlap between y = 0.20 and 0.245, so the torso has no seam.
        k.Block({0, 0.12f, 0}, {0.34f, 0.25f, 0.22f}, top, 0.04f);
        k.Block({0, 0.35f, 0}, {0.4f, 0.3f, 0.25f}, top, 0.05f);
    }
    virtual void Pelvis(Piece& k) { k.Block({0, -0.01f, 0}, {0.34f, 0.22f, 0.22f}, bottom, 0.04f); }
    // The lower radius equals the upper radius of the calf, 0.076, which makes the knee look
    // continuous.
    virtual void Thigh(Piece& k) { k.LimbDown(0.46f, 0.092f, 0.076f, bottom); }
    virtual void Calf(Piece& k) { k.LimbDown(0.43f, 0.076f, 0.06f, bottom); }
    virtual void Foot(Piece& k) {
        k.Block({0, -0.035f, 0.055f}, {0.115f, 0.075f, 0.25f}, shoe, 0.03f);
        // A little wider and longer than the shoe. It reaches down to y = -0.084 while the shoe
        // ends at -0.0725, so a rim shows all round.
        k.Block({0, -0.074f, 0.055f}, {0.122f, 0.02f, 0.26f}, sole, 0.008f);
    }
    virtual void Arm(Piece& k) {
        // The ball is wider than the sleeve (0.07 against 0.062) and fills the shoulder when the
        // arm swings.
        k.Ball({0, -0.01f, 0}, Vector3(0.07f), sleeve, 8, 6);
        k.LimbDown(0.3f, 0.062f, 0.054f, sleeve);
    }
    virtual void Forearm(Piece& k) { k.LimbDown(0.27f, 0.055f, 0.048f, sleeve); }
    virtual void Hand(Piece& k) { Mitten(k, glove, 1); }

    void DefaultEyes(Piece& k, float r = 0.024f) {
        // The eyes are set on the default head shape. A skin that draws another head has to place
        // its own eyes with matching centre and radii.
        for (float s : {-1.0f, 1.0f}) k.Eye(OnFace(kHeadC, kHeadR, s * 0.045f, 0.16f, -0.004f), r, pal.light, pal.dark);
    }
    // Palm, fingers and thumb, `scale` times the usual size.
    static void Mitten(Piece& k, Color c, float scale) {
        // Centres and sizes grow together, so a larger hand still starts at the wrist, y = 0. The
        // fingertips move from -0.13 at scale 1 to -0.1625 at 1.25.
        k.Block(Vector3(0, -0.045f, 0) * scale, Vector3(0.08f, 0.085f, 0.045f) * scale, c, 0.015f * scale);
        k.Block(Vector3(0, -0.105f, 0.004f) * scale, Vector3(0.074f, 0.05f, 0.038f) * scale, c, 0.014f * scale);
        k.Block(Vector3(0, -0.05f, 0.03f) * scale, Vector3(0.026f, 0.05f, 0.026f) * scale, c, 0.008f * scale);
    }

    // Centre and radii of the default head. The head ball and the features on it must use the same
    // pair, or the features float or sink.
    static constexpr Vector3 kHeadC{0, 0.14f, 0};
    static constexpr Vector3 kHeadR{0.125f, 0.135f, 0.125f};

    const SkinPalette& pal;
    Color top, sleeve, bottom, shoe, sole, glove, face;
};

// Plain crash-test dummy: pale yellow, black joints, black-and-yellow target quarters.
class Dummy : public SkinDesign {
public:
    explicit Dummy(const SkinPalette& p) : SkinDesign(p) {
        // The sole is left out and keeps the dark colour from the base class.
        top = sleeve = bottom = shoe = glove = face = p.main;
    }

protected:
    Mesh Target(float r) const { return TargetMark(r, 0.012f, pal.main, pal.dark); }
    void Head(Piece& k) override {
        k.Band(0.02f, 0.05f, 0.09f, pal.dark, 8);
        // Slightly different radii from kHeadR, so the forehead target below repeats them for
        // OnFace.
        k.Ball(kHeadC, {0.122f, 0.14f, 0.128f}, pal.main);
        // The target is 0.012 thick, so its outer face is at 0.124, just beyond the head's
        // half-width of 0.122.
        for (float s : {-1.0f, 1.0f}) k.Mark(Target(0.05f), {s * 0.118f, 0.15f, 0}, {s, 0, 0});
        k.Mark(Target(0.03f), OnFace(kHeadC, {0.122f, 0.14f, 0.128f}, 0, 0.22f, -0.004f), {0, 0.5f, 1});
    }
    void Torso(Piece& k) override {
        SkinDesign::Torso(k);
        // The chest front lies at z = 0.125 and the target spans 0.121 to 0.133, so it is rooted
        // in the chest and still stands out.
        k.Mark(Target(0.065f), {0, 0.36f, 0.127f}, {0, 0, 1});
        k.Mark(Target(0.05f), {0, 0.32f, -0.127f}, {0, 0, -1});
        // Larger than the waist block by 0.005 on each side, which keeps its faces from coinciding
        // with those of the block.
        k.Block({0, 0.02f, 0}, {0.35f, 0.045f, 0.23f}, pal.dark);
        k.Add(MeshBuilder::Torus(0.07f, 0.025f, 10, 5, pal.dark), {0, 0.5f, 0});
    }
    void Pelvis(Piece& k) override {
        SkinDesign::Pelvis(k);
        for (float s : {-1.0f, 1.0f}) k.Ball({s * 0.1f, -0.05f, 0}, Vector3(0.055f), pal.dark, 8, 6);
    }
    void Thigh(Piece& k) override {
        SkinDesign::Thigh(k);
        // `side` serves as both position and normal, so the target lands on the outer side of
        // either leg. It must not be 0 here, as the normal would then have no direction.
        k.Mark(Target(0.04f), {k.side * 0.087f, -0.2f, 0}, {k.side, 0, 0});
        k.Band(-0.43f, 0.08f, 0.05f, pal.dark);
    }
    void Calf(Piece& k) override {
        SkinDesign::Calf(k);
        k.Band(-0.4f, 0.064f, 0.04f, pal.dark);
    }
    void Arm(Piece& k) override {
        // Built without the base method because that would draw the shoulder ball in the sleeve
        // colour.
        k.Ball({0, -0.01f, 0}, Vector3(0.07f), pal.dark, 8, 6);
        k.LimbDown(0.3f, 0.062f, 0.054f, pal.main);
        k.Band(-0.27f, 0.057f, 0.04f, pal.dark);
    }
    void Forearm(Piece& k) override {
        SkinDesign::Forearm(k);
        k.Band(-0.25f, 0.05f, 0.03f, pal.dark);
    }
};

// A cardboard box head with open flaps and cut-out eyes, boxy limbs with packing tape.
class BoxSkin : public SkinDesign {
public:
    explicit BoxSkin(const SkinPalette& p) : SkinDesign(p) {}

protected:
    void Head(Piece& k) override {
        k.Block({0, 0.16f, 0}, {0.34f, 0.3f, 0.32f}, pal.main, 0.008f);
        // `top` is the upper edge of the box, 0.16 + 0.15, where the flaps are hinged. `lean` is
        // their angle above the horizontal in degrees.
        const float top = 0.31f, lean = 40;
        float sn = std::sin(lean * engine::math::kDeg2Rad), cs = std::cos(lean * engine::math::kDeg2Rad);
        // A flap's middle lies half its length from the hinge along the leaning direction. With
        // sine 0.643 and cosine 0.766 the front one is centred at y = 0.355 and z = 0.214. Half
        // length and block size (0.07 and 0.14, or 0.075 and 0.15 at the sides) must change
        // together, or the flap leaves the edge.
        k.Block(Vector3(0, top, 0.16f) + Vector3(0, sn, cs) * 0.07f, {0.33f, 0.01f, 0.14f}, pal.second, 0, {-lean, 0, 0});
        k.Block(Vector3(0, top, -0.16f) + Vector3(0, sn, -cs) * 0.07f, {0.33f, 0.01f, 0.14f}, pal.second, 0, {lean, 0, 0});
        for (float s : {-1.0f, 1.0f})
            k.Block(Vector3(s * 0.17f, top, 0) + Vector3(s * cs, sn, 0) * 0.075f, {0.15f, 0.01f, 0.31f}, pal.second, 0,
                    {0, 0, s * lean});
        // Cut-out face: square eyes and a crooked grin.
        for (float s : {-1.0f, 1.0f}) k.Block({s * 0.075f, 0.19f, 0.161f}, {0.06f, 0.06f, 0.01f}, pal.dark);
        // The mouth and the two raised corners overlap to form one shape. They reach z = 0.166,
        // before the box front at 0.16, because faces in the same plane would flicker.
        k.Block({0, 0.085f, 0.161f}, {0.12f, 0.028f, 0.01f}, pal.dark);
        for (float s : {-1.0f, 1.0f}) k.Block({s * 0.07f, 0.1f, 0.161f}, {0.03f, 0.04f, 0.01f}, pal.dark);
        k.Block({0, 0.16f, -0.161f}, {0.07f, 0.3f, 0.01f}, pal.accent);
    }
    void Torso(Piece& k) override {
        k.Block({0, 0.25f, 0}, {0.44f, 0.5f, 0.3f}, pal.main, 0.008f);
        // Front, back and top strips meet at the upper edges, so the tape seems to run over the
        // box in one piece.
        k.Block({0, 0.25f, 0.151f}, {0.08f, 0.5f, 0.01f}, pal.accent);
        k.Block({0, 0.25f, -0.151f}, {0.08f, 0.5f, 0.01f}, pal.accent);
        k.Block({0, 0.501f, 0}, {0.08f, 0.01f, 0.3f}, pal.accent);
        // "This way up" arrows.
        for (float s : {-1.0f, 1.0f}) {
            // The shaft ends at y = 0.34, exactly where the arrowhead's base is placed.
            k.Block({s * 0.13f, 0.3f, 0.153f}, {0.022f, 0.08f, 0.008f}, pal.dark);
            k.Add(Prism({{-0.035f, 0}, {0.035f, 0}, {0, 0.045f}}, 0.008f, pal.dark), {s * 0.13f, 0.34f, 0.153f});
        }
        k.Block({0.1f, 0.1f, 0.152f}, {0.1f, 0.06f, 0.008f}, pal.light);
    }
    void Pelvis(Piece& k) override {
        k.Block({0, -0.01f, 0}, {0.38f, 0.21f, 0.28f}, pal.second, 0.008f);
        // Bigger than the box by 0.0025 on each side, so it shows as a strip of tape around it.
        k.Block({0, -0.01f, 0}, {0.385f, 0.06f, 0.285f}, pal.accent);
    }
    void Thigh(Piece& k) override {
        // The block hangs from the joint: a centre at half its length puts the top at y = 0 and
        // the bottom at -0.45.
        k.Block({0, -0.225f, 0}, {0.17f, 0.45f, 0.17f}, pal.main, 0.006f);
        k.Block({0, -0.12f, 0}, {0.176f, 0.05f, 0.176f}, pal.accent);
    }
    void Calf(Piece& k) override {
        k.Block({0, -0.21f, 0}, {0.14f, 0.42f, 0.14f}, pal.second, 0.006f);
        k.Block({0, -0.3f, 0}, {0.146f, 0.05f, 0.146f}, pal.accent);
    }
    void Foot(Piece& k) override {
        k.Block({0, -0.03f, 0.05f}, {0.14f, 0.1f, 0.28f}, pal.main, 0.006f);
        k.Block({0, -0.075f, 0.05f}, {0.145f, 0.012f, 0.285f}, pal.dark);
    }
    void Arm(Piece& k) override {
        // A wider shoulder block that overlaps the upper arm from y = -0.03 to -0.08.
        k.Block({0, -0.02f, 0}, {0.15f, 0.12f, 0.15f}, pal.second, 0.006f);
        k.Block({0, -0.16f, 0}, {0.13f, 0.26f, 0.13f}, pal.main, 0.006f);
    }
    void Forearm(Piece& k) override {
        k.Block({0, -0.135f, 0}, {0.115f, 0.27f, 0.115f}, pal.second, 0.006f);
        k.Block({0, -0.06f, 0}, {0.12f, 0.04f, 0.12f}, pal.accent);
    }
    void Hand(Piece& k) override { k.Block({0, -0.06f, 0}, {0.1f, 0.12f, 0.07f}, pal.main, 0.006f); }
};

// White space suit: big helmet with a blue visor, back pack with tanks, grey joints.
class Astranaut : public SkinDesign {
public:
    explicit Astranaut(const SkinPalette& p) : SkinDesign(p) {
        top = sleeve = bottom = p.main;
        shoe = glove = p.flesh;
    }

protected:
    void Head(Piece& k) override {
        k.Add(MeshBuilder::Torus(0.12f, 0.035f, 12, 6, pal.flesh), {0, 0.0f, 0});
        k.Ball({0, 0.15f, 0}, Vector3(0.185f), pal.main, 14, 9);
        // The visor's front is at z = 0.2 and the helmet's at 0.185. It bulges out in the middle
        // and sinks into the shell towards its edges, which draws its outline without a separate
        // frame.
        k.Ball({0, 0.16f, 0.115f}, {0.145f, 0.11f, 0.085f}, pal.second, 14, 8);
        // A modelled highlight on one side only, so it stays put whatever the lighting.
        k.Ball({-0.06f, 0.215f, 0.175f}, {0.035f, 0.018f, 0.015f}, pal.light, 6, 4);
        for (float s : {-1.0f, 1.0f}) k.Mark(Disc(0.05f, 0.03f, 10, pal.flesh), {s * 0.18f, 0.15f, 0}, {s, 0, 0});
        // The aerial is on the right side only; the ball covers the rod's upper end.
        k.Rod({0.17f, 0.2f, -0.04f}, {0.19f, 0.36f, -0.06f}, 0.008f, pal.dark);
        k.Ball({0.19f, 0.365f, -0.06f}, Vector3(0.018f), pal.accent, 6, 4);
    }
    void Torso(Piece& k) override {
        k.Block({0, 0.25f, 0}, {0.44f, 0.52f, 0.28f}, pal.main, 0.07f);
        // The panel's front face is at z = 0.16, where the buttons are centred, so half of their
        // 0.02 depth shows.
        k.Block({0, 0.3f, 0.14f}, {0.17f, 0.11f, 0.04f}, pal.flesh, 0.01f);
        const Color buttons[3] = {Rgb(230, 40, 40), Rgb(50, 200, 80), Rgb(40, 120, 240)};
        for (int i = 0; i < 3; ++i)
            k.Mark(Disc(0.016f, 0.02f, 8, buttons[i]), {-0.05f + 0.05f * static_cast<float>(i), 0.3f, 0.16f}, {0, 0, 1});
        k.Block({-0.12f, 0.42f, 0.137f}, {0.09f, 0.06f, 0.012f}, pal.accent);
        k.Block({0, 0.05f, 0}, {0.45f, 0.05f, 0.29f}, pal.flesh, 0.01f);
        // Back pack with two tanks.
        k.Block({0, 0.28f, -0.2f}, {0.36f, 0.42f, 0.14f}, pal.main, 0.03f);
        // The pack's back face is at z = -0.27 and the tanks reach from -0.245 to -0.335, so they
        // are partly sunk into it.
        for (float s : {-1.0f, 1.0f}) k.Add(MeshBuilder::Cylinder(0.045f, 0.34f, 10, pal.flesh), {s * 0.085f, 0.3f, -0.29f});
        k.Block({0, 0.44f, -0.29f}, {0.3f, 0.04f, 0.06f}, pal.accent);
    }
    void Pelvis(Piece& k) override {
        k.Block({0, -0.01f, 0}, {0.36f, 0.22f, 0.25f}, pal.main, 0.05f);
        k.Block({0, 0.06f, 0}, {0.37f, 0.05f, 0.26f}, pal.flesh, 0.01f);
    }
    void Thigh(Piece& k) override {
        k.LimbDown(0.46f, 0.1f, 0.088f, pal.main, 10);
        // Placed near the lower end of the thigh, so the ring hides the knee when it bends.
        k.Add(MeshBuilder::Torus(0.085f, 0.022f, 10, 5, pal.flesh), {0, -0.42f, 0});
    }
    void Calf(Piece& k) override {
        k.LimbDown(0.43f, 0.088f, 0.074f, pal.main, 10);
        // The tapered leg is about 0.082 thick in radius at this height, so a band of 0.085 just
        // clears it. A change to the leg's radii needs a new band radius.
        k.Band(-0.2f, 0.085f, 0.04f, pal.accent);
    }
    void Foot(Piece& k) override {
        k.Add(MeshBuilder::Torus(0.07f, 0.022f, 10, 5, pal.flesh), {0, -0.005f, 0});
        k.Block({0, -0.03f, 0.05f}, {0.15f, 0.11f, 0.28f}, pal.flesh, 0.04f);
        k.Block({0, -0.078f, 0.05f}, {0.155f, 0.025f, 0.29f}, pal.dark, 0.01f);
    }
    void Arm(Piece& k) override {
        k.Ball({0, -0.01f, 0}, Vector3(0.085f), pal.main, 10, 7);
        k.LimbDown(0.3f, 0.075f, 0.066f, pal.main, 10);
        k.Band(-0.1f, 0.077f, 0.05f, pal.accent);
    }
    void Forearm(Piece& k) override {
        k.Add(MeshBuilder::Torus(0.06f, 0.02f, 10, 5, pal.flesh), {0, -0.01f, 0});
        k.LimbDown(0.27f, 0.066f, 0.058f, pal.main, 10);
    }
    void Hand(Piece& k) override {
        // The cuff sits at the wrist and covers the seam between glove and forearm.
        k.Band(0.0f, 0.062f, 0.05f, pal.accent);
        Mitten(k, pal.flesh, 1.25f);
    }
};

// Brown bear: faceted fur, round ears, tan snout and belly, paws with pads.
class Bear : public SkinDesign {
public:
    explicit Bear(const SkinPalette& p) : SkinDesign(p) {}

protected:
    void Head(Piece& k) override {
        // The bear's own head shape; its features below are placed by hand to fit it, not through
        // OnFace.
        const Vector3 c{0, 0.15f, 0}, r{0.15f, 0.14f, 0.14f};
        k.Band(0.02f, 0.07f, 0.08f, pal.main, 8);
        k.Lump(c, r, pal.main);
        for (float s : {-1.0f, 1.0f}) {
            k.Lump({s * 0.105f, 0.27f, -0.01f}, {0.055f, 0.055f, 0.035f}, pal.main);
            // The ear's front is at z = 0.025 and the disc reaches 0.032, so the lighter inner ear
            // shows from the front.
            k.Mark(Disc(0.032f, 0.02f, 8, pal.second), {s * 0.105f, 0.27f, 0.022f}, {0, 0, 1});
        }
        k.Lump({0, 0.105f, 0.115f}, {0.08f, 0.06f, 0.07f}, pal.second);
        // Centred on the tip of the snout, 0.115 + 0.07, so about half of the nose stands out.
        k.Ball({0, 0.13f, 0.185f}, {0.034f, 0.024f, 0.022f}, pal.dark, 8, 5);
        k.Block({0, 0.09f, 0.182f}, {0.008f, 0.04f, 0.01f}, pal.dark);
        for (float s : {-1.0f, 1.0f}) k.Ball({s * 0.055f, 0.19f, 0.125f}, {0.02f, 0.022f, 0.012f}, pal.dark, 6, 4);
    }
    void Torso(Piece& k) override {
        k.Lump({0, 0.26f, 0}, {0.22f, 0.29f, 0.155f}, pal.main);
        // The belly reaches z = 0.165 and the body 0.155. Only the part that breaks through the
        // fur shows, as an oval patch.
        k.Lump({0, 0.23f, 0.095f}, {0.15f, 0.2f, 0.07f}, pal.second);
    }
    void Pelvis(Piece& k) override {
        k.Lump({0, -0.01f, 0}, {0.19f, 0.13f, 0.135f}, pal.main);
        // A stub of a tail, centred close to the back surface of the pelvis.
        k.Lump({0, 0.0f, -0.13f}, Vector3(0.05f), pal.main);
    }
    void Thigh(Piece& k) override { k.LimbDown(0.46f, 0.105f, 0.088f, pal.main, 7); }
    void Calf(Piece& k) override { k.LimbDown(0.43f, 0.088f, 0.078f, pal.main, 7); }
    void Foot(Piece& k) override {
        k.Lump({0, -0.035f, 0.055f}, {0.07f, 0.05f, 0.14f}, pal.main);
        // Three toes, the middle one 0.01 further forward.
        for (int i = -1; i <= 1; ++i)
            k.Ball({0.03f * static_cast<float>(i), -0.02f, 0.17f + (i == 0 ? 0.01f : 0)}, Vector3(0.018f), pal.second, 6, 4);
    }
    void Arm(Piece& k) override {
        k.Lump({0, -0.01f, 0}, Vector3(0.08f), pal.main);
        k.LimbDown(0.3f, 0.078f, 0.068f, pal.main, 7);
    }
    void Forearm(Piece& k) override { k.LimbDown(0.27f, 0.068f, 0.06f, pal.main, 7); }
    void Hand(Piece& k) override {
        k.Lump({0, -0.055f, 0}, {0.058f, 0.065f, 0.045f}, pal.main);
        // The pad faces +z, the front of the hand in its bone frame, on both hands alike.
        k.Mark(Disc(0.028f, 0.012f, 8, pal.second), {0, -0.06f, 0.042f}, {0, 0, 1});
    }
};

// Clown: red-and-yellow suit halves, green-and-blue trousers, ruff, white face, red nose, wild hair.
class Clown : public SkinDesign {
public:
    explicit Clown(const SkinPalette& p) : SkinDesign(p) { glove = p.light; }

protected:
    static constexpr Color kHair = Rgb(255, 110, 20);
    static constexpr Color kHairB = Rgb(255, 60, 150);
    // The costume changes colour at the centre line: a side below 0 takes the first colour, any
    // other the second. Parts on the centre line call this once for each half.
    Color Suit(float side) const { return side < 0 ? pal.main : pal.second; }
    // For this skin the palette's `dark` is a strong blue that serves as a trouser colour.
    Color Trousers(float side) const { return side < 0 ? pal.accent : pal.dark; }

    void Head(Piece& k) override {
        const Vector3 c = kHeadC, r = kHeadR;
        k.Band(0.02f, 0.05f, 0.09f, pal.flesh, 8);
        k.Ball(c, r, pal.light);
        // The positive lift pushes the nose out of the face instead of sinking it in.
        k.Ball(OnFace(c, r, 0, 0.13f, 0.012f), Vector3(0.04f), pal.main, 10, 7);
        // The grin: a wide red band with raised corners.
        for (int i = -3; i <= 3; ++i) {
            // A parabola raises the corners of the mouth: y is 0.075 in the middle and 0.102 at i
            // = 3, where x is 0.066.
            float x = 0.022f * static_cast<float>(i), y = 0.075f + 0.003f * static_cast<float>(i * i);
            k.Ball(OnFace(c, r, x, y, -0.008f), {0.02f, 0.014f, 0.012f}, pal.main, 6, 4);
        }
        for (float s : {-1.0f, 1.0f}) {
            Vector3 e = OnFace(c, r, s * 0.045f, 0.175f, -0.003f);
            // The pupil has its own near-black, since pal.dark is blue here and already colours
            // the diamond over the eye.
            k.Eye(e, 0.02f, pal.light, Rgb(20, 20, 30));
            k.Mark(Prism({{0, -0.03f}, {0.014f, 0}, {0, 0.03f}, {-0.014f, 0}}, 0.008f, pal.dark),
                   OnFace(c, r, s * 0.045f, 0.18f, 0.002f), {s * 0.3f, 0.3f, 1});
        }
        // Wild hair: tufts bursting from the sides and the crown.
        for (float s : {-1.0f, 1.0f}) {
            k.Lump({s * 0.13f, 0.2f, -0.02f}, {0.07f, 0.065f, 0.075f}, kHair);
            k.Lump({s * 0.16f, 0.13f, -0.03f}, {0.06f, 0.07f, 0.07f}, kHair);
            k.Lump({s * 0.1f, 0.27f, -0.05f}, {0.06f, 0.055f, 0.06f}, kHairB);
        }
        k.Lump({0, 0.29f, -0.02f}, {0.055f, 0.05f, 0.055f}, kHair);
        k.Lump({0, 0.2f, -0.12f}, {0.08f, 0.08f, 0.05f}, kHair);
    }
    void Torso(Piece& k) override {
        for (float s : {-1.0f, 1.0f}) {
            k.Block({s * 0.105f, 0.13f, 0}, {0.19f, 0.26f, 0.25f}, Suit(s), 0.04f);
            k.Block({s * 0.11f, 0.36f, 0}, {0.2f, 0.29f, 0.27f}, Suit(s), 0.05f);
        }
        const Color poms[3] = {Rgb(40, 110, 240), pal.accent, pal.light};
        for (int i = 0; i < 3; ++i) k.Lump({0, 0.14f + 0.12f * static_cast<float>(i), 0.14f}, Vector3(0.035f), poms[i]);
        // Flattened to 0.7 of its height so that the ruff lies on the shoulders below the head.
        k.Add(MeshBuilder::Torus(0.14f, 0.045f, 12, 5, pal.light), {0, 0.5f, 0}, {0, 0, 0}, {1, 0.7f, 1});
    }
    void Pelvis(Piece& k) override {
        // Each half is 0.19 wide and centred at 0.095, so the two colours meet exactly at x = 0.
        for (float s : {-1.0f, 1.0f}) k.Block({s * 0.095f, -0.01f, 0}, {0.19f, 0.23f, 0.26f}, Trousers(s), 0.04f);
    }
    void Thigh(Piece& k) override { k.LimbDown(0.46f, 0.108f, 0.092f, Trousers(k.side)); }
    void Calf(Piece& k) override {
        k.LimbDown(0.43f, 0.092f, 0.08f, Trousers(k.side));
        // The minus sign gives the sock the suit colour of the other half: yellow on the left leg,
        // red on the right.
        k.Band(-0.37f, 0.086f, 0.04f, Suit(-k.side));
    }
    void Foot(Piece& k) override {
        k.Block({0, -0.035f, 0.1f}, {0.15f, 0.09f, 0.32f}, pal.main, 0.04f);
        // A round toe cap that carries the shoe forward to z = 0.33, past the block's end at 0.26.
        k.Ball({0, -0.03f, 0.25f}, {0.09f, 0.06f, 0.08f}, pal.main, 8, 5);
        k.Block({0, -0.077f, 0.12f}, {0.155f, 0.02f, 0.4f}, pal.dark, 0.008f);
    }
    void Arm(Piece& k) override {
        k.Ball({0, -0.01f, 0}, Vector3(0.08f), Suit(k.side), 8, 6);
        k.LimbDown(0.3f, 0.075f, 0.066f, Suit(k.side));
    }
    void Forearm(Piece& k) override {
        k.LimbDown(0.27f, 0.066f, 0.058f, Suit(k.side));
        k.Add(MeshBuilder::Torus(0.055f, 0.022f, 10, 4, pal.light), {0, -0.245f, 0});
    }
    void Hand(Piece& k) override { Mitten(k, pal.light, 1.25f); }
};

// Rugby player: navy-and-gold hooped jersey, white shorts, hooped socks, a helmet with a face guard.
class Rugby : public SkinDesign {
public:
    explicit Rugby(const SkinPalette& p) : SkinDesign(p) { shoe = p.dark; }

protected:
    void Head(Piece& k) override {
        k.Band(0.02f, 0.05f, 0.09f, pal.flesh, 8);
        k.Ball(kHeadC, kHeadR, pal.flesh);
        DefaultEyes(k, 0.022f);
        k.Block(OnFace(kHeadC, kHeadR, 0, 0.09f, -0.006f), {0.05f, 0.012f, 0.012f}, Rgb(150, 70, 60));
        // Helmet shell tilted back so the face shows, ear guards and a grille.
        k.Add(Lathe({{0.15f, 0}, {0.148f, 0.04f}, {0.13f, 0.09f}, {0.09f, 0.13f}, {0.0f, 0.155f}}, 12, pal.main),
              {0, 0.13f, -0.01f}, {-28, 0, 0});
        // Uses the same position and tilt as the shell, so the trim follows its rim; all three
        // have to change together. The radius of 0.152 against 0.15 lets it stand out.
        k.Add(Lathe({{0.152f, 0}, {0.152f, 0.02f}}, 12, pal.second), {0, 0.13f, -0.01f}, {-28, 0, 0});
        for (float s : {-1.0f, 1.0f}) {
            k.Mark(Disc(0.055f, 0.04f, 10, pal.main), {s * 0.125f, 0.12f, 0}, {s, 0, 0});
            // The bars run from the ear guards to the grille and end near the outer ends of its
            // crossbars.
            k.Rod({s * 0.12f, 0.12f, 0.04f}, {s * 0.07f, 0.09f, 0.15f}, 0.008f, pal.light);
        }
        for (float y : {0.065f, 0.11f}) k.Rod({-0.075f, y, 0.148f}, {0.075f, y, 0.148f}, 0.008f, pal.light);
        k.Rod({0, 0.05f, 0.15f}, {0, 0.12f, 0.15f}, 0.008f, pal.light);
    }
    void Torso(Piece& k) override {
        for (int i = 0; i < 5; ++i) {
            // The hoops are 0.1 high and 0.1 apart, so they touch without gaps. The width grows
            // from 0.35 at the waist to 0.41 at the shoulders, and the even hoops take the main
            // colour.
            float y = 0.05f + 0.1f * static_cast<float>(i);
            float w = 0.35f + 0.015f * static_cast<float>(i);
            k.Block({0, y, 0}, {w, 0.1f, 0.23f + 0.005f * static_cast<float>(i)}, i % 2 ? pal.second : pal.main, 0.02f);
        }
        k.Add(MeshBuilder::Torus(0.07f, 0.022f, 10, 4, pal.light), {0, 0.5f, 0.0f});
        k.Block({0, 0.28f, -0.127f}, {0.08f, 0.12f, 0.01f}, pal.light);
    }
    void Pelvis(Piece& k) override { k.Block({0, -0.01f, 0}, {0.35f, 0.22f, 0.23f}, pal.light, 0.04f); }
    void Thigh(Piece& k) override {
        k.LimbDown(0.46f, 0.09f, 0.074f, pal.flesh);
        // A trouser leg over the bare thigh. The two radii add up to 0.201, so Limb raises the
        // length from 0.2 to that and the shape is two domes without a straight part.
        k.Add(Limb(0.2f, 0.103f, 0.098f, 10, pal.light), {0, 0.005f, 0});
    }
    void Calf(Piece& k) override {
        k.LimbDown(0.43f, 0.075f, 0.06f, pal.main);
        // A skin-coloured band over the sock's upper end, so the knee looks bare above it.
        k.Band(-0.03f, 0.079f, 0.07f, pal.flesh);
        for (float y : {-0.11f, -0.19f}) k.Band(y, 0.075f, 0.035f, pal.second);
    }
    void Foot(Piece& k) override {
        SkinDesign::Foot(k);
        // Thin strips on both flanks of the shoe, half sunk into it at a half-width of 0.0575.
        for (float s : {-1.0f, 1.0f}) k.Block({s * 0.058f, -0.04f, 0.06f}, {0.006f, 0.02f, 0.16f}, pal.light);
    }
    void Arm(Piece& k) override {
        k.Ball({0, -0.01f, 0}, Vector3(0.072f), pal.main, 8, 6);
        // The whole arm is skin; the wider bands below form the short sleeve and its gold hem.
        k.LimbDown(0.3f, 0.058f, 0.052f, pal.flesh);
        k.Band(-0.05f, 0.068f, 0.08f, pal.main);
        k.Band(-0.11f, 0.066f, 0.04f, pal.second);
    }
    void Forearm(Piece& k) override {
        k.LimbDown(0.27f, 0.052f, 0.045f, pal.flesh);
        k.Band(-0.23f, 0.048f, 0.04f, pal.light);
    }
};

// Secret agent: black suit, white shirt and black tie, sunglasses, an earpiece.
class Agent : public SkinDesign {
public:
    // The second colour is the white of the shirt, so without this the inherited thighs, calves
    // and pelvis would be white.
    explicit Agent(const SkinPalette& p) : SkinDesign(p) { bottom = p.main; }

protected:
    void Head(Piece& k) override {
        const Vector3 c = kHeadC, r = kHeadR;
        k.Band(0.02f, 0.05f, 0.09f, pal.flesh, 8);
        k.Ball(c, r, pal.flesh);
        // Hair made from a lump moved up and back. At y = 0.185 it reaches z = 0.11 while the face
        // is at about 0.118, so the face stays free in front and the top and back are covered.
        k.Lump({0, 0.185f, -0.02f}, {0.132f, 0.1f, 0.13f}, Rgb(50, 34, 24));
        for (float s : {-1.0f, 1.0f}) {
            k.Block(OnFace(c, r, s * 0.045f, 0.16f, 0.004f), {0.068f, 0.04f, 0.014f}, pal.dark, 0.006f);
            // The arms of the glasses run back along z from the lenses, next to the side of the
            // head.
            k.Block({s * 0.118f, 0.165f, 0.04f}, {0.01f, 0.01f, 0.13f}, pal.dark);
        }
        k.Block(OnFace(c, r, 0, 0.168f, 0.006f), {0.03f, 0.01f, 0.012f}, pal.dark);
        k.Block(OnFace(c, r, 0, 0.085f, -0.004f), {0.045f, 0.008f, 0.01f}, Rgb(140, 80, 70));
        // Earpiece with its coiled wire.
        k.Ball({0.125f, 0.13f, 0.0f}, Vector3(0.018f), Rgb(230, 230, 230), 6, 4);
        k.Rod({0.125f, 0.12f, -0.01f}, {0.09f, 0.0f, -0.04f}, 0.005f, Rgb(230, 230, 230), 4);
    }
    void Torso(Piece& k) override {
        SkinDesign::Torso(k);
        // Layers from back to front: the chest at z = 0.125, the shirt wedge up to 0.13 and the
        // tie up to 0.141. The order hides the parts meant to lie underneath.
        k.Add(Prism({{-0.085f, 0.5f}, {0.085f, 0.5f}, {0, 0.27f}}, 0.02f, pal.light), {0, 0, 0.12f});
        k.Add(Prism({{-0.018f, 0.47f}, {0.018f, 0.47f}, {0.026f, 0.31f}, {0, 0.28f}, {-0.026f, 0.31f}}, 0.02f, pal.dark),
              {0, 0, 0.131f});
        k.Block({0, 0.475f, 0.132f}, {0.04f, 0.03f, 0.02f}, pal.dark);
        k.Block({-0.13f, 0.4f, 0.128f}, {0.06f, 0.025f, 0.01f}, pal.light);
        for (float y : {0.2f, 0.12f}) k.Ball({0.0f, y, 0.118f}, {0.012f, 0.012f, 0.006f}, Rgb(60, 60, 70), 6, 4);
    }
    void Pelvis(Piece& k) override {
        SkinDesign::Pelvis(k);
        // The belt is larger than the inherited pelvis block by 0.0025 on each side, so the two
        // must be changed together.
        k.Block({0, 0.07f, 0}, {0.345f, 0.04f, 0.225f}, pal.dark);
        k.Block({0, 0.07f, 0.114f}, {0.05f, 0.035f, 0.01f}, Rgb(200, 200, 210));
    }
    void Forearm(Piece& k) override {
        SkinDesign::Forearm(k);
        k.Band(-0.24f, 0.05f, 0.03f, pal.light);
    }
    void Foot(Piece& k) override {
        k.Block({0, -0.035f, 0.055f}, {0.11f, 0.07f, 0.26f}, pal.dark, 0.03f);
        k.Block({0, -0.074f, 0.055f}, {0.118f, 0.02f, 0.27f}, Rgb(50, 40, 36), 0.008f);
    }
};

// A tall blue furry doll: long head, big round eyes, a very wide red-lipped grin, long fingers.
class HaggyWaggie : public SkinDesign {
public:
    explicit HaggyWaggie(const SkinPalette& p) : SkinDesign(p) {}

protected:
    // A taller, narrower head than the default one, reaching y = 0.365. The OnFace calls in Head
    // need this pair in place of kHeadC and kHeadR.
    static constexpr Vector3 kC{0, 0.19f, 0}, kR{0.12f, 0.175f, 0.12f};
    void Head(Piece& k) override {
        k.Band(0.02f, 0.05f, 0.09f, pal.main, 8);
        k.Lump(kC, kR, pal.main);
        for (float s : {-1.0f, 1.0f}) {
            k.Eye(OnFace(kC, kR, s * 0.05f, 0.245f, -0.01f), 0.04f, pal.light, pal.dark);
            k.Spike({s * 0.03f, 0.35f, 0}, {s * 0.5f, 1, -0.2f}, 0.025f, 0.08f, pal.second, 5);
        }
        k.Spike({0, 0.36f, -0.02f}, {0, 1, -0.3f}, 0.025f, 0.09f, pal.second, 5);
        // The grin: red lips around a row of white teeth, corners up near the cheeks.
        for (int i = -4; i <= 4; ++i) {
            // At i = 4 this gives x = 0.1 and y = 0.165. That is still inside the half-width of
            // 0.12, so OnFace finds a true surface point. A wider grin would run off the face.
            float x = 0.025f * static_cast<float>(i), y = 0.12f + 0.0028f * static_cast<float>(i * i);
            // The lips lie 0.024 above and below the teeth, which are 0.026 high, so they frame
            // the row and follow the same curve.
            k.Ball(OnFace(kC, kR, x, y + 0.024f, -0.01f), {0.016f, 0.012f, 0.012f}, pal.accent, 6, 4);
            k.Ball(OnFace(kC, kR, x, y - 0.024f, -0.01f), {0.016f, 0.012f, 0.012f}, pal.accent, 6, 4);
            k.Block(OnFace(kC, kR, x, y, -0.006f), {0.018f, 0.026f, 0.012f}, pal.light);
        }
    }
    void Torso(Piece& k) override {
        k.Lump({0, 0.27f, 0}, {0.17f, 0.3f, 0.12f}, pal.main);
        for (int i = 0; i < 3; ++i)
            k.Spike({0, 0.3f + 0.06f * static_cast<float>(i), 0.1f}, {0, 0.3f, 1}, 0.02f, 0.05f, pal.second, 5);
    }
    void Pelvis(Piece& k) override { k.Lump({0, -0.01f, 0}, {0.16f, 0.12f, 0.12f}, pal.main); }
    void Thigh(Piece& k) override {
        // Thinner than the default leg but 0.01 longer, so the narrow ends still overlap at the
        // knee.
        k.LimbDown(0.47f, 0.072f, 0.058f, pal.main, 7);
        k.Band(-0.43f, 0.064f, 0.04f, pal.second, 7);
    }
    void Calf(Piece& k) override { k.LimbDown(0.44f, 0.058f, 0.048f, pal.main, 7); }
    void Foot(Piece& k) override {
        k.Lump({0, -0.04f, 0.07f}, {0.055f, 0.04f, 0.15f}, pal.main);
        // Three claws whose bases are sunk in the front of the foot.
        for (int i = -1; i <= 1; ++i)
            k.Spike({0.025f * static_cast<float>(i), -0.05f, 0.2f}, {0, 0, 1}, 0.012f, 0.04f, pal.light, 4);
    }
    void Arm(Piece& k) override {
        k.Lump({0, -0.01f, 0}, Vector3(0.06f), pal.main);
        k.LimbDown(0.31f, 0.055f, 0.045f, pal.main, 7);
    }
    void Forearm(Piece& k) override {
        k.LimbDown(0.28f, 0.045f, 0.04f, pal.main, 7);
        k.Band(-0.24f, 0.048f, 0.04f, pal.second, 7);
    }
    void Hand(Piece& k) override {
        k.Lump({0, -0.035f, 0}, {0.04f, 0.04f, 0.025f}, pal.main);
        for (int i = 0; i < 4; ++i) {
            // Four fingers from x = -0.027 to 0.027, spread by 1.3 at the tips. They reach y =
            // -0.14, longer than the default mitten.
            float x = -0.027f + 0.018f * static_cast<float>(i);
            k.Rod({x, -0.05f, 0}, {x * 1.3f, -0.14f, 0.008f}, 0.008f, pal.second, 4);
        }
    }
};

// A very muscular tan dog: pointy-eared doge head with cream muzzle, huge chest and arms, gym shorts.
class SwoleDoge : public SkinDesign {
public:
    explicit SwoleDoge(const SkinPalette& p) : SkinDesign(p) {}

protected:
    void Head(Piece& k) override {
        const Vector3 c{0, 0.15f, 0}, r{0.135f, 0.13f, 0.125f};
        k.Band(0.0f, 0.085f, 0.1f, pal.main, 8);
        k.Lump(c, r, pal.main);
        k.Lump({0, 0.1f, 0.1f}, {0.08f, 0.058f, 0.085f}, pal.second);
        for (float s : {-1.0f, 1.0f}) {
            k.Lump({s * 0.075f, 0.095f, 0.065f}, {0.055f, 0.05f, 0.05f}, pal.second);
            // White and pupil get the same dark colour, which makes a plain glossy-looking bead of
            // the usual eye.
            k.Eye(OnFace(c, r, s * 0.05f, 0.175f, -0.006f), 0.02f, pal.dark, pal.dark);
            k.Ball(OnFace(c, r, s * 0.048f, 0.212f, -0.004f), {0.016f, 0.011f, 0.008f}, pal.second, 6, 4);
            // Cones with four sides, squashed in z, make flat pointed ears. The light inner ear is
            // smaller but set 0.022 further forward, so it comes through the front: about 0.026
            // against 0.020.
            k.Spike({s * 0.075f, 0.235f, -0.01f}, {s * 0.35f, 1, 0.05f}, 0.055f, 0.12f, pal.main, 4, {1, 1, 0.55f});
            k.Spike({s * 0.075f, 0.235f, 0.012f}, {s * 0.35f, 1, 0.05f}, 0.034f, 0.08f, pal.second, 4, {1, 1, 0.4f});
        }
        k.Ball({0, 0.125f, 0.185f}, {0.032f, 0.022f, 0.02f}, pal.dark, 8, 5);
        k.Block({0, 0.075f, 0.172f}, {0.05f, 0.008f, 0.012f}, pal.dark);
    }
    void Torso(Piece& k) override {
        k.Block({0, 0.12f, 0}, {0.34f, 0.24f, 0.23f}, pal.main, 0.05f);
        // A chest far wider than the waist block (0.56 against 0.34) gives the build; the lumps
        // below add the breast and shoulder muscles.
        k.Block({0, 0.36f, 0}, {0.56f, 0.28f, 0.3f}, pal.main, 0.07f);
        for (float s : {-1.0f, 1.0f}) {
            k.Lump({s * 0.115f, 0.38f, 0.12f}, {0.12f, 0.085f, 0.06f}, pal.main);
            k.Lump({s * 0.12f, 0.5f, -0.03f}, {0.1f, 0.07f, 0.09f}, pal.main);
            // Two columns of three blocks. They reach z = 0.127, before the waist's front at
            // 0.115.
            for (int i = 0; i < 3; ++i)
                k.Block({s * 0.037f, 0.07f + 0.065f * static_cast<float>(i), 0.117f}, {0.06f, 0.05f, 0.02f}, pal.second, 0.01f);
        }
    }
    void Pelvis(Piece& k) override {
        k.Block({0, -0.01f, 0}, {0.37f, 0.22f, 0.25f}, pal.accent, 0.04f);
        k.Block({0, 0.08f, 0}, {0.375f, 0.04f, 0.255f}, pal.light);
        for (float s : {-1.0f, 1.0f}) k.Block({s * 0.187f, -0.02f, 0}, {0.006f, 0.18f, 0.04f}, pal.light);
        // The quarter turn about z lays the ring's axis sideways, so the ring stands upright
        // behind the body like a curled tail.
        k.Add(MeshBuilder::Torus(0.05f, 0.022f, 10, 5, pal.main), {0, 0.07f, -0.16f}, {0, 0, 90});
    }
    void Thigh(Piece& k) override {
        k.LimbDown(0.46f, 0.115f, 0.09f, pal.main);
        k.Lump({0, -0.2f, 0.03f}, {0.1f, 0.14f, 0.1f}, pal.main);
        // The shorts. Radii of 0.128 and 0.12 need a length of at least 0.248, so Limb uses that
        // instead of 0.2 and the hem ends near y = -0.238.
        k.Add(Limb(0.2f, 0.128f, 0.12f, 10, pal.accent), {0, 0.01f, 0});
    }
    void Calf(Piece& k) override {
        k.LimbDown(0.43f, 0.09f, 0.07f, pal.main);
        // The muscle sits towards the back of the leg, while the one on the thigh sits towards the
        // front.
        k.Lump({0, -0.13f, -0.03f}, {0.09f, 0.11f, 0.09f}, pal.main);
    }
    void Foot(Piece& k) override {
        k.Lump({0, -0.035f, 0.055f}, {0.07f, 0.05f, 0.14f}, pal.main);
        for (int i = -1; i <= 1; ++i) k.Ball({0.03f * static_cast<float>(i), -0.04f, 0.18f}, Vector3(0.022f), pal.second, 6, 4);
    }
    void Arm(Piece& k) override {
        k.Lump({0, -0.015f, 0}, Vector3(0.11f), pal.main);
        k.LimbDown(0.3f, 0.075f, 0.065f, pal.main);
        k.Lump({0, -0.15f, 0.02f}, {0.1f, 0.12f, 0.1f}, pal.main);
    }
    void Forearm(Piece& k) override {
        k.LimbDown(0.27f, 0.09f, 0.06f, pal.main);
        // A lump near the elbow over a strongly tapered limb, so the arm narrows towards the
        // wrist.
        k.Lump({0, -0.08f, 0}, {0.09f, 0.09f, 0.085f}, pal.main);
    }
    void Hand(Piece& k) override {
        k.Lump({0, -0.055f, 0}, {0.06f, 0.065f, 0.05f}, pal.second);
    }
};

// Green dinosaur: long snout with teeth, orange spikes down the back, a tail on the pelvis, claws.
class Dino : public SkinDesign {
public:
    explicit Dino(const SkinPalette& p) : SkinDesign(p) {}

protected:
    void Head(Piece& k) override {
        k.Band(0.02f, 0.065f, 0.09f, pal.main, 8);
        k.Block({0, 0.15f, -0.01f}, {0.22f, 0.19f, 0.22f}, pal.main, 0.05f);
        k.Block({0, 0.11f, 0.14f}, {0.18f, 0.12f, 0.2f}, pal.main, 0.04f);
        // The lower jaw is narrower and shorter than the snout, which leaves an overlapping upper
        // lip for the teeth.
        k.Block({0, 0.045f, 0.12f}, {0.16f, 0.035f, 0.19f}, pal.second, 0.012f);
        // The teeth hang at x = 0.083, outside the lower jaw's half-width of 0.08 but under the
        // snout's 0.09, so they show in front of the jaw. They stand at z = 0.085, 0.13, 0.175 and
        // 0.22.
        for (float s : {-1.0f, 1.0f}) {
            for (int i = 0; i < 4; ++i)
                k.Spike({s * 0.083f, 0.062f, 0.085f + 0.045f * static_cast<float>(i)}, {0, -1, 0}, 0.013f, 0.04f, pal.light, 4);
            k.Ball({s * 0.035f, 0.15f, 0.242f}, {0.012f, 0.01f, 0.008f}, pal.dark, 6, 4);
            k.Eye({s * 0.09f, 0.2f, 0.06f}, 0.03f, pal.light, pal.dark, {s * 0.6f, 0.1f, 1});
            // The brow overlaps the top of the eye, which ends at y = 0.23, like a heavy lid.
            k.Block({s * 0.08f, 0.238f, 0.06f}, {0.06f, 0.02f, 0.05f}, pal.main, 0.008f);
        }
        // The crest runs down the back of the head and shrinks: lengths 0.12, 0.105 and 0.09. The
        // x scale of 0.45 flattens the cones into plates along the centre line.
        for (int i = 0; i < 3; ++i)
            k.Spike({0, 0.23f - 0.025f * static_cast<float>(i), 0.0f - 0.055f * static_cast<float>(i)}, {0, 1, -0.5f},
                    0.045f, 0.12f - 0.015f * static_cast<float>(i), pal.accent, 4, {0.45f, 1, 1});
    }
    void Torso(Piece& k) override {
        k.Lump({0, 0.26f, 0}, {0.2f, 0.29f, 0.15f}, pal.main);
        k.Lump({0, 0.22f, 0.09f}, {0.14f, 0.22f, 0.07f}, pal.second);
        // Four plates at y = 0.1, 0.22, 0.34 and 0.46, leaning up and back, with their bases
        // inside the body.
        for (int i = 0; i < 4; ++i)
            k.Spike({0, 0.1f + 0.12f * static_cast<float>(i), -0.13f}, {0, 0.7f, -1}, 0.075f, 0.19f, pal.accent, 4,
                    {0.4f, 1, 1});
    }
    void Pelvis(Piece& k) override {
        k.Lump({0, -0.01f, 0}, {0.18f, 0.13f, 0.14f}, pal.main);
        // Backwards and slightly down, about (0, -0.29, -0.96) once normalised. Unit length
        // matters, since the spikes below step along it by distance.
        Vector3 dir = engine::math::Normalized(Vector3(0, -0.3f, -1));
        // Limb hangs along -y, so the rotation starts from -y; AimUp would point the tail the
        // opposite way.
        k.mb.Add(Limb(0.72f, 0.105f, 0.025f, 8, pal.main), Vector3(0, 0.0f, -0.06f),
                 engine::math::FromToRotation(Vector3(0, -1, 0), dir));
        for (int i = 0; i < 3; ++i) {
            // Follows the tail's axis from the same root as the limb above, at distances 0.16,
            // 0.32 and 0.48.
            Vector3 at = Vector3(0, 0.0f, -0.06f) + dir * (0.16f + 0.16f * static_cast<float>(i));
            // Approximates the tail's radius at those distances: 0.1, 0.075 and 0.05, where the
            // taper gives about 0.098, 0.076 and 0.054. The factor 0.85 then sinks the spike's
            // base a little into the skin.
            float r = 0.1f - 0.025f * static_cast<float>(i);
            k.Spike(at + Vector3(0, r * 0.85f, 0), {0, 1, -0.4f}, 0.035f - 0.006f * static_cast<float>(i),
                    0.08f - 0.012f * static_cast<float>(i), pal.accent, 4, {0.45f, 1, 1});
        }
    }
    void Thigh(Piece& k) override { k.LimbDown(0.46f, 0.11f, 0.085f, pal.main, 7); }
    void Calf(Piece& k) override { k.LimbDown(0.43f, 0.085f, 0.07f, pal.main, 7); }
    void Foot(Piece& k) override {
        k.Lump({0, -0.035f, 0.05f}, {0.075f, 0.05f, 0.13f}, pal.main);
        // Toe claws that point forward and slightly down.
        for (int i = -1; i <= 1; ++i)
            k.Spike({0.03f * static_cast<float>(i), -0.04f, 0.16f}, {0, -0.2f, 1}, 0.015f, 0.05f, pal.light, 4);
    }
    void Arm(Piece& k) override {
        k.Lump({0, -0.01f, 0}, Vector3(0.07f), pal.main);
        k.LimbDown(0.3f, 0.062f, 0.054f, pal.main, 7);
    }
    void Forearm(Piece& k) override { k.LimbDown(0.27f, 0.056f, 0.05f, pal.main, 7); }
    void Hand(Piece& k) override {
        k.Lump({0, -0.05f, 0}, {0.05f, 0.06f, 0.04f}, pal.main);
        // Claws that start inside the lower end of the hand and point down and a little forward.
        for (int i = -1; i <= 1; ++i)
            k.Spike({0.022f * static_cast<float>(i), -0.1f, 0.01f}, {0, -1, 0.3f}, 0.011f, 0.04f, pal.light, 4);
    }
};

// Makes a fresh design on each call; it refers to the constant palette and holds no mesh. The
// dummy skin has no case of its own and falls to the default, so a new skin without a case would
// be built as a dummy in its own palette.
std::unique_ptr<SkinDesign> DesignOf(SkinName skin) {
    const SkinPalette& p = PaletteOf(skin);
    switch (skin) {
        case SkinName::box: return std::make_unique<BoxSkin>(p);
        case SkinName::astranaut: return std::make_unique<Astranaut>(p);
        case SkinName::bear: return std::make_unique<Bear>(p);
        case SkinName::clown: return std::make_unique<Clown>(p);
        case SkinName::rugby: return std::make_unique<Rugby>(p);
        case SkinName::agent: return std::make_unique<Agent>(p);
        case SkinName::haggyWaggie: return std::make_unique<HaggyWaggie>(p);
        case SkinName::swoleDoge: return std::make_unique<SwoleDoge>(p);
        case SkinName::dino: return std::make_unique<Dino>(p);
        default: return std::make_unique<Dummy>(p);
    }
}

// Names the parts one by one, so it does not depend on the order of the indices. Pelvis, torso and
// head give 0.
float SideOf(int part) {
    switch (part) {
        case game::kLeftThigh: case game::kLeftCalf: case game::kLeftFoot:
        case game::kLeftArm: case game::kLeftForearm: case game::kLeftHand: return -1;
        case game::kRightThigh: case game::kRightCalf: case game::kRightFoot:
        case game::kRightArm: case game::kRightForearm: case game::kRightHand: return 1;
        default: return 0;
    }
}

// An enum can hold a number that is no listed value, and the functions below use it as an array
// index. Such values become the dummy.
SkinName Checked(SkinName skin) {
    int i = static_cast<int>(skin);
    return i >= 0 && i < game::kSkinCount ? skin : SkinName::dummy;
}

}  // namespace

std::string SkinPieceName(SkinName skin, int bodyPart) {
    // The same range as in SkinPieceMesh, here without a log line. The skin is passed on as given,
    // so callers check it first if it may be out of range.
    if (bodyPart < 0 || bodyPart >= game::kBodyPartCount) return {};
    return std::string(game::SkinNameText(skin)) + kHumanoid[static_cast<std::size_t>(bodyPart)].name;
}

engine::MeshPtr SkinPieceMesh(SkinName skin, int bodyPart) {
    if (bodyPart < 0 || bodyPart >= game::kBodyPartCount) {
        engine::Log::Warn("Skin piece: no body part ", bodyPart, " (expected 0 to 14)");
        return nullptr;
    }
    // Has to come before the cache lookup, which indexes by skin.
    skin = Checked(skin);
    // One slot for each pair of skin and part, empty until first asked for. The mesh is shared by
    // everyone who asks, so a change to it shows everywhere. There is no lock, so calls belong on
    // one thread.
    static std::array<std::array<engine::MeshPtr, game::kBodyPartCount>, game::kSkinCount> cache;
    engine::MeshPtr& slot = cache[static_cast<std::size_t>(skin)][static_cast<std::size_t>(bodyPart)];
    if (!slot) {
        Piece k{MeshBuilder(SkinPieceName(skin, bodyPart)), SideOf(bodyPart)};
        // The design is a temporary that dies at the end of this statement; the shapes live on in
        // the piece.
        DesignOf(skin)->Build(bodyPart, k);
        // Needs all shapes of the part in place, so it comes after Build and before the mesh is
        // made.
        k.mb.LeaveOutEnclosed();  // what another part of the piece hides whatever the view
        slot = k.mb.BuildShared(true);
    }
    return slot;
}

engine::MaterialPtr SkinMaterial(SkinName skin) {
    skin = Checked(skin);
    static std::array<engine::MaterialPtr, game::kSkinCount> cache;
    engine::MaterialPtr& slot = cache[static_cast<std::size_t>(skin)];
    if (!slot) {
        // White, as the skin's colours are given to the shapes. One material per skin, so a tint
        // set on it shows on everything using that skin.
        slot = engine::Material::Create({1, 1, 1, 1});
        slot->name = std::string("Skin ") + game::SkinNameText(skin);
    }
    return slot;
}

engine::MaterialPtr EnemyMaterial() {
    static engine::MaterialPtr material;
    if (!material) {
        // Reddish, with a faint glow of its own, unlike the white skin materials. Made on the
        // first call and then shared, whatever the skin.
        material = engine::Material::Create({0.78f, 0.42f, 0.40f, 1});
        material->name = "Enemy";
        material->emission = {0.10f, 0.0f, 0.02f, 1};
    }
    return material;
}

}  // namespace content
