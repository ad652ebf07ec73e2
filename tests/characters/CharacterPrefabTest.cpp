// The character prefab: bones with bodies, colliders and human joint limits, the skeleton and skin
// models' naming and order, the pose animator, and a ragdoll that settles.
#include <cmath>

#include "CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "content/HumanoidShape.h"
#include "content/characters/CharacterAnimator.h"
#include "content/characters/CharacterModels.h"
#include "content/characters/HumanoidRig.h"
#include "content/course/CoursePrefabs.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/render/Animator.h"
#include "save/BodyPartIndex.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Angle (degrees) of the rotation `q` about the unit axis `axis` (its twist part).
float TwistAbout(const Quaternion& q, const Vector3& axis) {
    float along = glm::dot(Vector3(q.x, q.y, q.z), axis);
    float degrees = 2 * std::atan2(along, q.w) * engine::math::kRad2Deg;
    return degrees > 180 ? degrees - 360 : (degrees <= -180 ? degrees + 360 : degrees);
}

TEST(CharacterPrefabTest, FifteenBonesWithBodiesCollidersAndJoints) {
    chartest::Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    auto parts = chartest::Parts(player);
    ASSERT_EQ(parts.size(), 15u);
    float mass = 0;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        game::PartOfBody& p = *parts[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.gameObject().name(), content::kHumanoid[static_cast<std::size_t>(i)].name);
        ASSERT_NE(p.Rigidbody(), nullptr);
        EXPECT_NE(p.GetComponent<engine::Collider>(), nullptr);
        EXPECT_EQ(p.CurrentJoint() != nullptr, i != game::kPelvis);
        mass += p.Rigidbody()->mass();
    }
    EXPECT_NEAR(mass, 70, 10);
    // About 1.85 m standing: from the soles to the top of the head.
    float top = -1e9f, bottom = 1e9f;
    for (auto* p : parts) {
        engine::Bounds b = p->GetComponent<engine::Collider>()->bounds();
        top = std::max(top, b.max().y);
        bottom = std::min(bottom, b.min().y);
    }
    EXPECT_NEAR(top - bottom, 1.85f, 0.1f);
}

TEST(CharacterPrefabTest, SkinModelsHoldFifteenPiecesInTheSkeletonsOrderNamedAfterIt) {
    chartest::Level level;
    for (int s = 0; s < game::kSkinCount; ++s) {
        engine::GameObject& model = content::SkinModelTemplate(static_cast<game::SkinName>(s));
        auto pieces = model.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
        ASSERT_EQ(pieces.size(), 15u) << s;
        for (int i = 0; i < 15; ++i) {
            std::string n = content::SkeletonPieceObjectName(i);
            n.erase(n.find("Skeleton"), 8);
            const std::string& name = pieces[static_cast<std::size_t>(i)]->gameObject().name();
            EXPECT_NE(name.find(n), std::string::npos) << name;
            EXPECT_NE(pieces[static_cast<std::size_t>(i)]->sharedMesh(), nullptr);
            // The piece is drawn at the model's own bone of the same name.
            EXPECT_EQ(pieces[static_cast<std::size_t>(i)]->drawBone()->gameObject().name(), n);
        }
    }
}

// A bone driven hard one way for a second ends within its joint's limit.
struct LimitCase {
    int part;
    Vector3 spin;     // rad/s, world axes (the character stands unrotated)
    Vector3 axis;     // the axis the angle is measured about
    float lo, hi;     // where the angle must end, degrees
};

TEST(CharacterPrefabTest, JointsBendTheHumanWay) {
    const LimitCase cases[] = {
        // Knees never bend forwards and bend back at most 135 degrees.
        {game::kLeftCalf, {-8, 0, 0}, {1, 0, 0}, -6, 6},
        {game::kLeftCalf, {8, 0, 0}, {1, 0, 0}, 100, 141},
        // Elbows never bend backwards.
        {game::kRightForearm, {8, 0, 0}, {1, 0, 0}, -6, 6},
        // The head turns well short of looking backwards.
        {game::kHead, {0, 8, 0}, {0, 1, 0}, 30, 62},
        {game::kHead, {0, -8, 0}, {0, 1, 0}, -62, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        chartest::Level level;
        engine::PhysicsWorld::Instance().SetGravity(Vector3(0));
        game::Player& player = chartest::SpawnPlayer({0, 0, 0});
        level.Frames(1);
        player.Push();
        player.SetJoystickEnable(false);
        auto parts = chartest::Parts(player);
        game::PartOfBody& bone = *parts[static_cast<std::size_t>(c.part)];
        struct Spinner : engine::Behaviour<Spinner> {
            Vector3 spin{0};
            void FixedUpdate() override {
                auto* b = GetComponent<engine::Rigidbody>();
                b->SetMaxAngularVelocity(20);
                b->SetAngularVelocity(spin);
            }
        };
        bone.gameObject().AddComponent<Spinner>().spin = c.spin;
        // The rest of the body is held still; the bone and what hangs below it move.
        for (auto* p : parts)
            if (!p->transform().IsChildOf(bone.transform())) p->SetIsKinematic(true);
        level.Frames(60);
        const Quaternion relative = glm::inverse(bone.ParentPart()->transform().rotation()) * bone.transform().rotation();
        const float angle = TwistAbout(relative, c.axis);
        EXPECT_GE(angle, c.lo);
        EXPECT_LE(angle, c.hi);
    }
}

TEST(CharacterPrefabTest, AnimatorPosesByStateAndRebindsAfterARedress) {
    chartest::Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    engine::Animator& a = *player.Animator();
    level.Frames(30);
    EXPECT_EQ(a.currentStateName(), "Idle");
    struct Case {
        int state, weapon;
        const char* pose;
    };
    const Case cases[] = {{2, 5, "HoldWeapon"}, {2, 2, "HoldWeaponTwoHanded"}, {3, 0, "CutScenePose"},
                          {11, 0, "DanceArms"}, {12, 0, "DanceSquat"}, {0, 0, "Idle"}};
    for (const auto& c : cases) {
        a.SetInteger("Weapon", c.weapon);
        a.SetInteger("state", c.state);
        level.Frames(20);
        EXPECT_EQ(a.currentStateName(), c.pose) << c.state;
    }
    // A strike plays from the holding pose and returns to it.
    a.SetInteger("Weapon", 5);
    a.SetInteger("state", 2);
    level.Frames(20);
    a.SetTrigger("Attack");
    level.Frames(2);
    EXPECT_EQ(a.currentStateName(), "Attack");
    level.Frames(60);
    EXPECT_EQ(a.currentStateName(), "HoldWeapon");
    a.SetInteger("Weapon", 3);
    level.Frames(20);
    a.SetTrigger("shoot");
    level.Frames(2);
    EXPECT_EQ(a.currentStateName(), "Shoot");
    // A gun's attack is a shot; the chainsaw's, held in both hands too, is a strike.
    for (auto [weapon, pose] : {std::pair{2, "Shoot"}, std::pair{1, "Attack"}}) {
        a.SetInteger("Weapon", weapon);
        level.Frames(40);
        a.SetTrigger("Attack");
        level.Frames(2);
        EXPECT_EQ(a.currentStateName(), std::string(pose)) << weapon;
    }
    // The dance turns the arms: the pose reaches the bones.
    a.SetInteger("state", 11);
    level.Frames(30);
    auto parts = chartest::Parts(player);
    EXPECT_GT(engine::math::Angle(parts[game::kLeftArm]->transform().localRotation(), engine::math::Identity()), 20);
    // After a re-dress the animator is rebound and still poses the body.
    player.UpdateSkin();
    level.Frames(12);
    level.Frames(20);
    EXPECT_GT(engine::math::Angle(parts[game::kLeftArm]->transform().localRotation(), engine::math::Identity()), 20);
}

TEST(CharacterPrefabTest, ARagdollOnTheGroundSettlesAndSleeps) {
    chartest::Level level;
    content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
    game::Player& player = chartest::SpawnPlayer({0, 2, 0});
    level.Frames(1);
    player.Push();
    player.SetJoystickEnable(false);
    level.RunUntil([] { return engine::Time::time() > 12; }, 13);
    float fastest = 0;
    for (auto* p : chartest::Parts(player)) fastest = std::max(fastest, glm::length(p->RigigbodyVelocity()));
    EXPECT_LT(fastest, 0.1f);
}

}  // namespace
