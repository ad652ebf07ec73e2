/*
 * Builds the ragdoll's bones from the kHumanoid table. One pass creates each bone below its
 * parent, then adds the body, a collider, the joint and the part component. The pass relies on
 * parents standing before their children in the table, since both the nesting and the joints use
 * the parent made earlier. SetUpCharacterLayers belongs to the same setup: the spawn functions
 * call it so that bones and flying armour pass through each other.
 */
#include "content/characters/HumanoidRig.h"

#include "characters/PartOfBody.h"
#include "content/characters/CharacterLayers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "save/BodyPartIndex.h"

namespace content {

using engine::Vector3;

// Acts on the physics world current at the time of the call, so a new world needs a new call.
// Repeating it does no harm.
void SetUpCharacterLayers() {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    world.IgnoreLayerCollision(kRagdollLayer, kArmourLayer, true);
}

// The rows follow the body-part index, so their order must match kHumanoid. Positive twist swings
// the lower end backwards: a knee with 0 to 135 folds back only, an elbow with -140 to 0 folds
// forwards only.
const JointLimits& HumanoidJointLimits(int bodyPart) {
    // Knees only bend backwards, elbows only forwards, the head turns less than a quarter each way.
    static const std::array<JointLimits, 15> limits = {{
        {0, 0, 0, 0},         // pelvis: the root, no joint
        {-100, 25, 35, 20},   // left hip: forward raise, a little back, sideways, turn
        {0, 135, 0, 0},       // left knee
        {-35, 40, 0, 0},      // left ankle
        {-100, 25, 35, 20},   // right hip
        {0, 135, 0, 0},       // right knee
        {-35, 40, 0, 0},      // right ankle
        {-30, 40, 20, 25},    // waist
        {-40, 45, 30, 55},    // neck
        {-150, 50, 80, 40},   // left shoulder
        {-140, 0, 0, 0},      // left elbow
        {-60, 60, 0, 0},      // left wrist
        {-150, 50, 80, 40},   // right shoulder
        {-140, 0, 0, 0},      // right elbow
        {-60, 60, 0, 0},      // right wrist
    }};
    // An index out of range gets the pelvis row, which is all zeros.
    return limits[static_cast<std::size_t>(bodyPart >= 0 && bodyPart < 15 ? bodyPart : 0)];
}

std::array<engine::GameObject*, 15> BuildHumanoidBones(engine::Transform& parent) {
    std::array<engine::GameObject*, 15> bones{};
    for (int i = 0; i < 15; ++i) {
        const HumanoidBone& boneDef = kHumanoid[static_cast<std::size_t>(i)];
        engine::Transform* up = boneDef.parent < 0 ? &parent : &bones[static_cast<std::size_t>(boneDef.parent)]->transform();
        engine::GameObject& bone = engine::GameObject::Create(boneDef.name, up);
        bone.SetLayer(kRagdollLayer);
        bone.transform().SetLocalPosition(boneDef.joint);
        bones[static_cast<std::size_t>(i)] = &bone;

        // Animated until the launch: bodies start kinematic.
        auto& body = bone.AddComponent<engine::Rigidbody>();
        body.SetMass(boneDef.mass);
        body.SetIsKinematic(true);
        body.SetInterpolation(engine::RigidbodyInterpolation::Interpolate);

        // `size` means something different for each shape: the full extents of a box, radius (x)
        // and height (y) of a capsule, radius (x) of a sphere.
        switch (boneDef.shape) {
            case BoneShape::Box: {
                auto& box = bone.AddComponent<engine::BoxCollider>();
                box.SetCenter(boneDef.center);
                box.SetSize(boneDef.size);
                break;
            }
            case BoneShape::Capsule: {
                auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
                capsule.SetCenter(boneDef.center);
                capsule.SetRadius(boneDef.size.x);
                capsule.SetHeight(boneDef.size.y);
                capsule.SetDirection(1);
                break;
            }
            case BoneShape::Sphere: {
                auto& sphere = bone.AddComponent<engine::SphereCollider>();
                sphere.SetCenter(boneDef.center);
                sphere.SetRadius(boneDef.size.x);
                break;
            }
        }

        // The pelvis has no parent and so no joint; it carries the rest of the ragdoll.
        if (boneDef.parent >= 0) {
            const JointLimits& l = HumanoidJointLimits(i);
            auto& joint = bone.AddComponent<engine::CharacterJoint>();
            // The parent's body exists already because it was added in an earlier turn of the
            // loop.
            joint.SetConnectedBody(bones[static_cast<std::size_t>(boneDef.parent)]->GetComponent<engine::Rigidbody>());
            // A zero anchor puts the joint at the bone's own origin, which was placed at `joint`
            // above. The axes below must stay x for twist and z for swing, as the limits are
            // written for them.
            joint.SetAnchor(Vector3(0));
            joint.SetAxis(Vector3(1, 0, 0));
            joint.SetSwingAxis(Vector3(0, 0, 1));
            joint.SetLowTwistLimit(l.lowTwist);
            joint.SetHighTwistLimit(l.highTwist);
            joint.SetSwing1Limit(l.swing1);
            joint.SetSwing2Limit(l.swing2);
        }

        auto& part = bone.AddComponent<game::PartOfBody>();
        // The plain mesh shown while the part hangs detached.
        engine::GameObject& plain = engine::GameObject::Create(std::string(boneDef.name) + "Static", &bone.transform());
        // Filter and renderer start without mesh or material, and the object is inactive, so
        // nothing shows until the part, which keeps a reference to it, puts it to use.
        plain.AddComponent<engine::MeshFilter>();
        plain.AddComponent<engine::MeshRenderer>();
        plain.SetActive(false);
        part._staticRenderer = &plain;
    }
    return bones;
}

}  // namespace content
