#pragma once
// Proportions of the 1.85 m humanoid that every character is built from. Bones are listed in
// body-part index order; each bone's frame starts at its joint with its parent, with the same axes as
// the character (left-handed, y up, z forward: the character faces +z and its left is -x). Skin
// pieces, skeleton pieces and colliders are all modelled in these bone frames.
#include <array>

#include "platform/engine/Math.h"

namespace content {

enum class BoneShape { Box, Capsule, Sphere };

struct HumanoidBone {
    const char* name;          // also the bone object's name
    int parent;                // body-part index of the parent bone, -1 for the pelvis
    engine::Vector3 joint;     // the bone's origin in its parent's frame (for the pelvis: above the feet)
    BoneShape shape;
    engine::Vector3 center;    // collider centre in the bone frame
    engine::Vector3 size;      // box: full size; capsule: (radius, height, 0) along y; sphere: (radius, 0, 0)
    float mass;                // kilograms
};

inline constexpr std::array<HumanoidBone, 15> kHumanoid = {{
    {"Pelvis", -1, {0, 1.0f, 0}, BoneShape::Box, {0, 0, 0}, {0.32f, 0.2f, 0.2f}, 10},
    {"LeftThigh", 0, {-0.1f, -0.05f, 0}, BoneShape::Capsule, {0, -0.225f, 0}, {0.08f, 0.45f, 0}, 7},
    {"LeftCalf", 1, {0, -0.45f, 0}, BoneShape::Capsule, {0, -0.21f, 0}, {0.065f, 0.42f, 0}, 4},
    {"LeftFoot", 2, {0, -0.42f, 0}, BoneShape::Box, {0, -0.04f, 0.05f}, {0.1f, 0.08f, 0.24f}, 1},
    {"RightThigh", 0, {0.1f, -0.05f, 0}, BoneShape::Capsule, {0, -0.225f, 0}, {0.08f, 0.45f, 0}, 7},
    {"RightCalf", 4, {0, -0.45f, 0}, BoneShape::Capsule, {0, -0.21f, 0}, {0.065f, 0.42f, 0}, 4},
    {"RightFoot", 5, {0, -0.42f, 0}, BoneShape::Box, {0, -0.04f, 0.05f}, {0.1f, 0.08f, 0.24f}, 1},
    {"Torso", 0, {0, 0.1f, 0}, BoneShape::Box, {0, 0.25f, 0}, {0.36f, 0.5f, 0.22f}, 15},
    {"Head", 7, {0, 0.5f, 0}, BoneShape::Sphere, {0, 0.13f, 0}, {0.12f, 0, 0}, 5},
    {"LeftArm", 7, {-0.22f, 0.45f, 0}, BoneShape::Capsule, {0, -0.14f, 0}, {0.055f, 0.3f, 0}, 2.5f},
    {"LeftForearm", 9, {0, -0.28f, 0}, BoneShape::Capsule, {0, -0.13f, 0}, {0.05f, 0.27f, 0}, 1.5f},
    {"LeftHand", 10, {0, -0.26f, 0}, BoneShape::Box, {0, -0.06f, 0}, {0.07f, 0.12f, 0.04f}, 0.5f},
    {"RightArm", 7, {0.22f, 0.45f, 0}, BoneShape::Capsule, {0, -0.14f, 0}, {0.055f, 0.3f, 0}, 2.5f},
    {"RightForearm", 12, {0, -0.28f, 0}, BoneShape::Capsule, {0, -0.13f, 0}, {0.05f, 0.27f, 0}, 1.5f},
    {"RightHand", 13, {0, -0.26f, 0}, BoneShape::Box, {0, -0.06f, 0}, {0.07f, 0.12f, 0.04f}, 0.5f},
}};

}  // namespace content
