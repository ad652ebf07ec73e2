/*
 * Models the bones inside each body part from balls, blocks, rods and rings, and hands them out as
 * shared meshes. SkeletonPieceMesh picks a modelling function by part, lets it fill a Bones
 * builder in the part's own frame, and keeps the result in a static cache. Left and right limbs
 * run through the same function and differ only by the sign in Bones::side. The single material is
 * white because the colours are given to the shapes themselves.
 */
#include "content/looks/SkeletonModel.h"

#include <array>

#include "content/HumanoidShape.h"
#include "content/looks/Palette.h"
#include "content/looks/ShapeKit.h"
#include "platform/engine/Log.h"
#include "save/BodyPartIndex.h"

namespace content {

namespace {

using namespace kit;

constexpr Color kBone = kBoneWhite;
constexpr Color kHollow = kBoneHollow;
constexpr Color kTooth = Rgb(255, 252, 242);

struct Bones {
    MeshBuilder mb;
    float side = 0;  // -1 left, +1 right

    // Small knobs and sockets need few facets; the skull asks for more.
    void Ball(const Vector3& c, const Vector3& r, Color col = kBone, const Vector3& euler = Vector3(0), int seg = 6,
              int rings = 4) {
        // A unit sphere scaled by r, so three different radii give an ellipsoid.
        mb.Add(MeshBuilder::Sphere(1, seg, rings, col), TRS(c, euler, r));
    }
    void Block(const Vector3& c, const Vector3& size, Color col = kBone, float bevel = 0.006f) {
        mb.Add(bevel > 0 ? MeshBuilder::BevelledBox(size, bevel, col) : MeshBuilder::Box(size, col), TRS(c));
    }
    void Rod(const Vector3& a, const Vector3& b, float r, Color col = kBone, int seg = 6) {
        Vector3 d = b - a;
        float len = glm::length(d);
        // Points that coincide give no direction, and d / len below would divide by zero.
        if (len < 1e-5f) return;
        mb.Add(MeshBuilder::Capsule(r, len + 2 * r, seg, 2, col), (a + b) * 0.5f, AimUp(d / len));
    }
    // A long bone down the bone's axis with a knobbly pair of ends.
    void LongBone(float length, float shaft, float knob, float x = 0) {
        // The shaft stops one knob radius short of either end so that the knobs cover its tips.
        // For length 0.45 and knob 0.032 it runs from y = -0.032 to -0.418.
        Rod({x, -knob, 0}, {x, -length + knob, 0}, shaft);
        for (float s : {-1.0f, 1.0f}) {
            Ball({x + s * knob * 0.5f, -knob * 0.9f, 0}, Vector3(knob), kBone);
            Ball({x + s * knob * 0.55f, -length + knob * 0.9f, 0}, Vector3(knob), kBone);
        }
    }
};

void Pelvis(Bones& b) {
    for (float s : {-1.0f, 1.0f}) {
        b.Ball({s * 0.095f, 0.035f, -0.01f}, {0.075f, 0.07f, 0.028f}, kBone, {0, s * 28, 0}, 8, 5);
        b.Ball({s * 0.1f, -0.05f, 0}, Vector3(0.035f), kBoneShade);
    }
    b.Block({0, 0.0f, -0.07f}, {0.08f, 0.15f, 0.05f});
    b.mb.Add(MeshBuilder::Torus(0.065f, 0.018f, 12, 5, kBone), TRS({0, -0.055f, 0.03f}, {20, 0, 0}, {1.1f, 1, 0.8f}));
    for (int i = 0; i < 2; ++i) b.Block({0, 0.06f + 0.045f * static_cast<float>(i), -0.06f}, {0.05f, 0.035f, 0.045f});
}

void Torso(Bones& b) {
    // Seven vertebrae from y = 0.03 to 0.438. The 0.068 step is larger than the 0.05 block height,
    // so gaps of 0.018 show between them.
    for (int i = 0; i < 7; ++i) {
        float y = 0.03f + 0.068f * static_cast<float>(i);
        b.Block({0, y, -0.07f}, {0.045f, 0.05f, 0.045f});
        b.Block({0, y, -0.1f}, {0.015f, 0.03f, 0.03f}, kBoneShade, 0);
    }
    for (int i = 0; i < 5; ++i) {
        float y = 0.17f + 0.06f * static_cast<float>(i);
        // The rib cage is widest in the middle: the factors are 1, 1.05, 1.1, 1.05, 1. The tilt
        // goes from -4 to 4 degrees over the same five hoops.
        float w = 1.0f + 0.05f * static_cast<float>(i < 3 ? i : 4 - i);
        b.mb.Add(MeshBuilder::Torus(0.12f, 0.013f, 14, 3, kBone), TRS({0, y, 0}, {i * 2.0f - 4, 0, 0}, {1.25f * w, 1, 0.88f}));
    }
    b.Block({0, 0.3f, 0.1f}, {0.04f, 0.24f, 0.022f});
    for (float s : {-1.0f, 1.0f}) {
        b.Rod({s * 0.03f, 0.47f, 0.08f}, {s * 0.2f, 0.46f, 0.01f}, 0.013f);
        b.Ball({s * 0.1f, 0.38f, -0.095f}, {0.06f, 0.075f, 0.014f}, kBoneShade, {0, s * -15, s * 10});
    }
}

void Head(Bones& b) {
    b.Block({0, -0.005f, -0.01f}, {0.04f, 0.035f, 0.04f});
    b.Block({0, 0.035f, -0.01f}, {0.04f, 0.03f, 0.04f});
    b.Ball({0, 0.165f, -0.005f}, {0.105f, 0.11f, 0.12f}, kBone, Vector3(0), 12, 8);
    b.Ball({0, 0.1f, 0.035f}, {0.08f, 0.07f, 0.075f}, kBone, Vector3(0), 8, 5);
    b.Block({0, 0.04f, 0.05f}, {0.1f, 0.03f, 0.08f}, kBoneShade, 0.01f);
    for (float s : {-1.0f, 1.0f}) b.Ball({s * 0.042f, 0.145f, 0.098f}, {0.03f, 0.032f, 0.016f}, kHollow);
    b.mb.Add(Prism({{-0.014f, 0.012f}, {0.014f, 0.012f}, {0, -0.014f}}, 0.012f, kHollow), TRS({0, 0.1f, 0.108f}));
    // Five teeth on a curve: the middle one sits at z = 0.105, the outer ones (i = -2 and 2) at
    // 0.089.
    for (int i = -2; i <= 2; ++i)
        b.Block({0.017f * static_cast<float>(i), 0.065f, 0.105f - 0.004f * static_cast<float>(i * i)},
                {0.014f, 0.02f, 0.012f}, kTooth, 0);
}

void Thigh(Bones& b) { b.LongBone(0.45f, 0.021f, 0.032f); }
void Arm(Bones& b) {
    b.LongBone(0.29f, 0.017f, 0.024f);
    b.Ball({0, -0.005f, 0}, Vector3(0.036f));
}
void Calf(Bones& b) {
    // The main bone shifts 0.008 towards the centre line to make room for the thinner one on the
    // outer side.
    b.LongBone(0.42f, 0.019f, 0.03f, b.side * -0.008f);
    b.Rod({b.side * 0.03f, -0.04f, -0.01f}, {b.side * 0.028f, -0.39f, -0.01f}, 0.009f, kBoneShade);
}
void Forearm(Bones& b) {
    for (float s : {-1.0f, 1.0f}) b.Rod({s * 0.013f, -0.02f, 0}, {s * 0.015f, -0.25f, 0}, 0.01f, s < 0 ? kBone : kBoneShade);
    b.Ball({0, -0.018f, 0}, {0.03f, 0.022f, 0.022f});
    b.Ball({0, -0.252f, 0}, {0.03f, 0.018f, 0.02f});
}
void Hand(Bones& b) {
    b.Block({0, -0.02f, 0}, {0.055f, 0.035f, 0.025f});
    for (int i = 0; i < 4; ++i) {
        // Fingers start at x = -0.024, -0.008, 0.008 and 0.024 and fan out by 1.1 and then 1.15.
        // The step from y = -0.08 to -0.088 marks the knuckle.
        float x = -0.024f + 0.016f * static_cast<float>(i);
        b.Rod({x, -0.04f, 0}, {x * 1.1f, -0.08f, 0}, 0.006f, kBone, 4);
        b.Rod({x * 1.1f, -0.088f, 0}, {x * 1.15f, -0.118f, 0.004f}, 0.0055f, kBoneShade, 4);
    }
    // The minus sign puts the thumb on the inner side of either hand, leaning forward.
    b.Rod({b.side * -0.02f, -0.03f, 0.01f}, {b.side * -0.03f, -0.07f, 0.03f}, 0.007f, kBone, 4);
}
void Foot(Bones& b) {
    b.Block({0, -0.035f, -0.0f}, {0.06f, 0.05f, 0.09f});
    b.Ball({0, -0.05f, -0.05f}, {0.03f, 0.028f, 0.035f});
    for (int i = 0; i < 5; ++i) {
        // The bones leave the ankle at 0.7 of their final spacing and fan out to the toes.
        float x = -0.036f + 0.018f * static_cast<float>(i);
        b.Rod({x * 0.7f, -0.05f, 0.04f}, {x, -0.065f, 0.12f}, 0.0075f, kBone, 4);
        b.Ball({x, -0.066f, 0.14f}, Vector3(0.009f), kBoneShade, Vector3(0), 6, 4);
    }
}

// Compares ranges, so it relies on the indices of each leg and each arm being consecutive, from
// thigh to foot and from arm to hand. Pelvis, torso and head give 0.
float SideOf(int part) {
    if (part >= game::kLeftThigh && part <= game::kLeftFoot) return -1;
    if (part >= game::kRightThigh && part <= game::kRightFoot) return 1;
    if (part >= game::kLeftArm && part <= game::kLeftHand) return -1;
    if (part >= game::kRightArm && part <= game::kRightHand) return 1;
    return 0;
}

}  // namespace

// Also names the mesh in the builder, so a change here changes the mesh names too.
std::string SkeletonPieceName(int bodyPart) {
    if (bodyPart < 0 || bodyPart >= game::kBodyPartCount) return {};
    return std::string(kHumanoid[static_cast<std::size_t>(bodyPart)].name) + "Skeleton";
}

engine::MeshPtr SkeletonPieceMesh(int bodyPart) {
    if (bodyPart < 0 || bodyPart >= game::kBodyPartCount) {
        engine::Log::Warn("Skeleton piece: no body part ", bodyPart, " (expected 0 to 14)");
        return nullptr;
    }
    // An empty slot means not built yet. Callers share the one mesh, so editing it changes it for
    // all of them. Slots are filled without a lock, so calls belong on one thread.
    static std::array<engine::MeshPtr, game::kBodyPartCount> cache;
    engine::MeshPtr& slot = cache[static_cast<std::size_t>(bodyPart)];
    if (!slot) {
        Bones b{MeshBuilder(SkeletonPieceName(bodyPart)), SideOf(bodyPart)};
        switch (bodyPart) {
            case game::kPelvis: Pelvis(b); break;
            case game::kTorso: Torso(b); break;
            case game::kHead: Head(b); break;
            case game::kLeftThigh: case game::kRightThigh: Thigh(b); break;
            case game::kLeftCalf: case game::kRightCalf: Calf(b); break;
            case game::kLeftFoot: case game::kRightFoot: Foot(b); break;
            case game::kLeftArm: case game::kRightArm: Arm(b); break;
            case game::kLeftForearm: case game::kRightForearm: Forearm(b); break;
            // After the range check and the cases above only the two hands are left.
            default: Hand(b); break;
        }
        // Must follow the last added shape and precede the build, since it weighs the shapes
        // against one another.
        b.mb.LeaveOutEnclosed();  // what another part of the piece hides whatever the view
        slot = b.mb.BuildShared(true);
    }
    return slot;
}

engine::MaterialPtr SkeletonMaterial() {
    // Made by the first call and shared by all later ones.
    static engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create({1, 1, 1, 1});
        mat->name = "Skeleton";
        return mat;
    }();
    return m;
}

}  // namespace content
