// The body part: the collision rule and its thresholds, breaking, armour, cutting, grouping, fire
// and electricity, and the joint-chain bookkeeping. Collisions are fed by hand where a threshold is
// tested to the last digit, and by real physics where the physics matters.
#include <cmath>

#include "CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "combat/CombatTestSupport.h"
#include "combat/Fist.h"
#include "content/course/CoursePrefabs.h"
#include "level_objects/Ground.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/engine/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "save/BodyPartIndex.h"

namespace {

using chartest::Level;
using engine::Vector3;
using game::PartOfBody;

// A player on the launch platform, flown, plus a surface far away to feed collisions from.
class PartOfBodyTest : public ::testing::Test {
protected:
    // The push turns the player into a ragdoll, which the collision tests need. The slab is placed
    // 100 m to the side so that the falling player never lands on it: it only serves as the
    // surface named in hand-made collisions.
    void SetUp() override {
        player = &chartest::SpawnPlayer({0, 0, 0});
        level.Frames(1);
        player->Push();
        ground = content::MakeGroundSlab({100, -50, 0}, {4, 1, 4}).GetComponent<engine::BoxCollider>();
    }

    // The index is a position in the character's part list, in the order of the constants from
    // BodyPartIndex.h.
    PartOfBody& Part(int i) { return *chartest::Parts(*player)[static_cast<std::size_t>(i)]; }

    // Builds a collision with a single contact, filling in just the fields set here. The surface
    // must outlive the call, since only its address is stored.
    engine::Collision Hit(engine::Collider& surface, const Vector3& point = {1, 2, 3}) {
        engine::Collision c;
        c.collider = &surface;
        c.contacts.push_back({point, {0, 1, 0}, 0, nullptr, &surface});
        c.contactCount = 1;
        return c;
    }

    // The part was at `before` m/s at the last physics step and is at `after` now, when it meets `surface`.
    void Impact(PartOfBody& part, float before, float after, engine::Collider& surface) {
        // The order matters. FixedUpdate remembers the first velocity as the speed before the hit,
        // and OnCollisionEnter compares it with the velocity set afterwards. Impact(part, 20, 2,
        // surface) is therefore a loss of 18.
        part.Rigidbody()->SetVelocity({0, -before, 0});
        part.FixedUpdate();
        part.Rigidbody()->SetVelocity({0, -after, 0});
        part.OnCollisionEnter(Hit(surface));
    }

    Level level;
    game::Player* player = nullptr;
    engine::BoxCollider* ground = nullptr;
};

// The speed lost in the hit and the three reactions expected from it, each with its own threshold.
struct ThresholdCase {
    float loss;
    bool breaks, hitEffect, reports;
};

TEST_F(PartOfBodyTest, SpeedLossThresholdsAreStrict) {
    // ForceBreak 15: breaks above 15, a hit effect above 5, a report to the character above 3.
    const ThresholdCase cases[] = {
        {15.0f, false, true, true}, {15.01f, true, false, true}, {5.0f, false, false, true},
        {5.01f, false, true, true}, {3.0f, false, false, false}, {3.01f, false, false, true},
    };
    combattest::RegisterTestWeapon(*player, game::WeaponEquipper::Weapons::Katana);
    // Incremented before use, so the six cases run on parts 1 to 6. Each case needs a part that
    // has not been hit, because a broken one reacts differently.
    int part = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loss);
        PartOfBody& p = Part(++part);
        // The counters keep running through all cases, so each case compares the difference from
        // its own start.
        const int hits = level.particles->HitCount();
        const int shown = level.ui->GamePanelShowings();
        player->EquipWeapon(game::WeaponEquipper::Weapons::Katana);  // a report takes the weapon away
        // The loss is set through the speed that remains: a loss of 15.01 leaves 4.99 of the 20
        // m/s.
        Impact(p, 20, 20 - c.loss, *ground);
        EXPECT_EQ(p.IsSkeletion(), c.breaks);
        // The hit effect belongs to losses above 5 and up to 15. At 15.01 the part breaks and the
        // hit effect is not shown.
        EXPECT_EQ(level.particles->HitCount() - hits, c.hitEffect ? 1 : 0);
        EXPECT_EQ(!player->IsUsingWeapon(), c.reports);
        EXPECT_EQ(level.ui->GamePanelShowings() - shown, c.reports ? 1 : 0);
        // A loss of 3.0 is not reported and leaves the weapon in hand, so it is put away here
        // before the next case equips it again.
        player->RemoveWeapon();
    }
}

TEST_F(PartOfBodyTest, BreakShowsSkeletonThrowsArmourAndCountsOnce) {
    PartOfBody& calf = Part(game::kLeftCalf);
    Impact(calf, 20, 0, *ground);
    EXPECT_TRUE(calf.IsSkeletion());
    EXPECT_TRUE(calf.IsDestroyed);
    EXPECT_TRUE(calf.SkeletionskinnedRenderer->enabled());
    EXPECT_FALSE(calf.SkinnedRenderer->enabled());
    // The count starts at 15 whole parts, and one break takes it to 14.
    EXPECT_EQ(level.body->Count(), 14);
    EXPECT_TRUE(player->IsFall());
    EXPECT_EQ(level.particles->FallCount(), 1);
    EXPECT_EQ(player->PartsManager()->MaxDamagePart.get(), &calf);
    // The recorded damage is the speed lost, 20 - 0, not the amount above the threshold of 15.
    EXPECT_FLOAT_EQ(player->PartsManager()->MaxDamage, 20);

    // A second hard hit of the same part: no armour, no count.
    EXPECT_EQ(level.armour->inUse(), 1);
    // The loss is again 20, well above the threshold, so only the part's broken state can hold
    // back the armour and the count.
    Impact(calf, 20, 0, *ground);
    EXPECT_EQ(level.armour->inUse(), 1);
    EXPECT_EQ(level.body->Count(), 14);
}

TEST_F(PartOfBodyTest, AContactReportedBeforeTheSurfacesMeetIsJudgedAfterTheNextStep) {
    PartOfBody& foot = Part(game::kRightFoot);
    foot.Rigidbody()->SetVelocity({0, -20, 0});
    foot.FixedUpdate();
    // Judged at this moment the loss would be 20 - 8 = 12, which is under 15, and the break would
    // be missed. The verdict has to wait for the speed that is left after the contact is really
    // made.
    foot.Rigidbody()->SetVelocity({0, -8, 0});  // only slowed so far: still 0.2 m above the surface
    engine::Collision c = Hit(*ground);
    c.contacts[0].separation = 0.2f;
    foot.OnCollisionEnter(c);
    EXPECT_FALSE(foot.IsSkeletion());
    // The next step stops it on the surface: it lost all of the 20 m/s it came with.
    foot.SetIsKinematic(true);
    // The limit of 0.1 s allows a few physics steps at most, so a part that breaks much later
    // fails the test.
    level.RunUntil([&] { return foot.IsSkeletion(); }, 0.1f);
    EXPECT_TRUE(foot.IsSkeletion());
    EXPECT_EQ(level.body->Count(), 14);
}

// The largest loss comes second of the three, so neither keeping the first break nor keeping the
// last one would pass.
TEST_F(PartOfBodyTest, LargestBreakOfTheFrameWins) {
    Impact(Part(game::kHead), 20, 2, *ground);       // 18
    Impact(Part(game::kLeftHand), 20, 0, *ground);   // 20
    Impact(Part(game::kRightFoot), 20, 1, *ground);  // 19
    EXPECT_EQ(player->PartsManager()->MaxDamagePart.get(), &Part(game::kLeftHand));
    // The player's end-of-frame step shows it and clears it.
    level.Frames(1);
    // The record lasts for one frame only. Without this clearing, a smaller break in a later frame
    // could never become the largest.
    EXPECT_EQ(player->PartsManager()->MaxDamagePart.get(), nullptr);
    EXPECT_EQ(player->PartsManager()->MaxDamage, 0);
    EXPECT_TRUE(level.hub->IsSlowMotionRunning());
}

TEST_F(PartOfBodyTest, SurfaceWithoutGroundMarkerDoesNothingHoweverHard) {
    // An ordinary collider with no Ground component. The 40 m/s lost against it is far above every
    // threshold, so the missing marker alone decides.
    engine::GameObject& plain = engine::GameObject::Create("Plain");
    auto& box = plain.AddComponent<engine::BoxCollider>();
    Impact(Part(game::kTorso), 40, 0, box);
    EXPECT_FALSE(Part(game::kTorso).IsSkeletion());
    EXPECT_FALSE(player->IsFall());
    // Neither counter can fall below zero, so a sum of zero means that no effect of either kind
    // was shown.
    EXPECT_EQ(level.particles->HitCount() + level.particles->FallCount(), 0);
}

TEST_F(PartOfBodyTest, ArmourTakesThePieceShrinksAndGoes) {
    PartOfBody& head = Part(game::kHead);
    // The mesh and the centre are read before the throw, because they describe the piece as it is
    // worn and are compared with the flying one.
    engine::MeshPtr piece = head.SkinnedRenderer->sharedMesh();
    const Vector3 centre = head.SkeletionskinnedRenderer->bounds().center;
    engine::GameObject* armour = head.FlyCurrentPartArmour();
    ASSERT_NE(armour, nullptr);
    EXPECT_NEAR(glm::distance(armour->transform().position(), centre), 0, 1e-4f);
    // A piece of the level's pool, flying with physics: a dynamic body that falls, a box to hit with.
    EXPECT_EQ(level.armour->inUse(), 1);
    auto* body = armour->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_NE(armour->layer(), engine::Layers::Parked);
    auto* mesh = armour->GetComponentInChildren<engine::MeshFilter>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, piece);
    EXPECT_NE(mesh->gameObject().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(mesh->gameObject().GetComponent<engine::MeshRenderer>()->enabled());
    // The piece's own mesh bounds are centred on the armour's pivot.
    EXPECT_NEAR(glm::length(mesh->transform().localPosition() + piece->bounds().center), 0, 1e-4f);

    // The handle shows whether the object still exists. It must stay valid to the end, since the
    // armour is returned to the pool and not destroyed.
    engine::Ref<engine::GameObject> handle(armour);
    const float startY = armour->transform().position().y;
    // Halfway through its life the piece is both smaller and lower. After 40 frames in all it must
    // be back in the pool.
    level.Frames(20);
    ASSERT_TRUE(handle);
    EXPECT_LT(handle->transform().localScale().x, 0.9f);
    EXPECT_LT(handle->transform().position().y, startY - 0.1f);  // falling
    level.Frames(20);
    // Gone from play: back in the pool, hidden, asleep, on the layer nothing meets or queries.
    EXPECT_EQ(level.armour->inUse(), 0);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->layer(), engine::Layers::Parked);
    EXPECT_FALSE(mesh->gameObject().GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(body->useGravity());
    const Vector3 parked = handle->transform().position();
    // A parked piece that still simulated would drift from its place within these ten frames.
    level.Frames(10);
    EXPECT_EQ(handle->transform().position(), parked);
}

TEST_F(PartOfBodyTest, ArmourWithoutPhysicsStaysPut) {
    engine::GameObject* armour = Part(game::kTorso).FlyArmourWithoutPhysics();
    ASSERT_NE(armour, nullptr);
    engine::Ref<engine::GameObject> handle(armour);
    const Vector3 at = armour->transform().position();
    // Longer than the 40 frames after which a piece thrown with physics is gone, so this kind is
    // shown to have no such lifetime.
    level.Frames(60);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(handle->GetComponentInChildren<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(handle->transform().position(), at);
}

TEST_F(PartOfBodyTest, JointChainDepthAndChildLinks) {
    // The depth counts the joints up to the pelvis, which is 0 itself. A hand is 4: forearm, arm,
    // torso, pelvis.
    const int depth[15] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 2, 3, 4, 2, 3, 4};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Part(i).ConnectedCount(), depth[i]) << i;
    EXPECT_EQ(Part(game::kLeftThigh).ChildPart.get(), &Part(game::kLeftCalf));
    EXPECT_EQ(Part(game::kLeftCalf).ParentPart(), &Part(game::kLeftThigh));
    // The torso carries three limbs; the last initialized is its child.
    EXPECT_EQ(Part(game::kTorso).ChildPart.get(), &Part(game::kRightArm));
    EXPECT_EQ(Part(game::kPelvis).ParentPart(), nullptr);
}

// Cutting runs away from the pelvis: the calf and the foot go with the thigh, while the other leg
// stays.
TEST_F(PartOfBodyTest, CutReleasesTheLimbAndItsChain) {
    PartOfBody& thigh = Part(game::kRightThigh);
    thigh.Cut(thigh.transform().position());
    EXPECT_TRUE(thigh.IsCut());
    EXPECT_TRUE(Part(game::kRightCalf).IsCut());
    EXPECT_TRUE(Part(game::kRightFoot).IsCut());
    EXPECT_FALSE(Part(game::kLeftThigh).IsCut());
    EXPECT_FALSE(thigh.Rigidbody()->useGravity());
    EXPECT_FALSE(thigh.IsSkeletion());
    // Its plain mesh shows the skin it wore.
    ASSERT_TRUE(thigh._staticRenderer);
    EXPECT_TRUE(thigh._staticRenderer->activeSelf());
    EXPECT_FALSE(thigh.SkinnedRenderer->enabled());
    // The joint gives way at the next physics step and is gone.
    engine::Ref<engine::CharacterJoint> joint(thigh.CurrentJoint());
    level.Frames(3);
    EXPECT_FALSE(joint);
    EXPECT_EQ(level.body->Count(), 15);  // a cut is not a break
}

// The torso's ChildPart names the right arm only, yet the head and the left arm must come off too.
// A cut that followed ChildPart alone would leave them attached.
TEST_F(PartOfBodyTest, CuttingTheTorsoTakesTheHeadAndBothArms) {
    Part(game::kTorso).Cut(Part(game::kTorso).transform().position());
    for (int i : {game::kTorso, game::kHead, game::kLeftArm, game::kLeftForearm, game::kLeftHand, game::kRightArm,
                  game::kRightForearm, game::kRightHand})
        EXPECT_TRUE(Part(i).IsCut()) << Part(i).name();
    for (int i : {game::kPelvis, game::kLeftThigh, game::kRightCalf}) EXPECT_FALSE(Part(i).IsCut()) << Part(i).name();
    // None of them brings a death trigger to the player.
    engine::GameObject& death = content::MakeDeathTrigger({0, -100, 0}, {1, 1, 1});
    // The hand was not cut directly but through the torso's chain, so this shows that such parts
    // are shut off from the player as well.
    Part(game::kLeftHand).OnTriggerEnter(*death.GetComponent<engine::Collider>());
    EXPECT_FALSE(player->IsDead());
}

TEST_F(PartOfBodyTest, AResetLeavesWhatWasCutAwayCut) {
    Part(game::kLeftArm).Cut(Part(game::kLeftArm).transform().position());
    level.Frames(3);  // the joint is gone
    // Every part is reset, whole and cut ones alike. The reset repairs breaks but must not give
    // back a limb whose joint no longer exists.
    for (auto* p : chartest::Parts(*player)) p->ResetPart();
    EXPECT_TRUE(Part(game::kLeftArm).IsCut());
    EXPECT_TRUE(Part(game::kLeftHand).IsCut());
    EXPECT_FALSE(Part(game::kLeftArm).IsAttached());
    EXPECT_FALSE(Part(game::kRightArm).IsCut());
    EXPECT_TRUE(Part(game::kRightHand).IsAttached());
    // The pelvis has no joint to a parent, so being attached cannot simply mean having one.
    EXPECT_TRUE(Part(game::kPelvis).IsAttached());
}

// The pelvis has no parent part to be separated from, so the call must change nothing, gravity
// included.
TEST_F(PartOfBodyTest, RootCannotBeCut) {
    PartOfBody& pelvis = Part(game::kPelvis);
    pelvis.Cut(pelvis.transform().position());
    EXPECT_FALSE(pelvis.IsCut());
    EXPECT_TRUE(pelvis.Rigidbody()->useGravity());
}

TEST_F(PartOfBodyTest, CutPartIgnoresTriggersBreaksAndGrouping) {
    PartOfBody& arm = Part(game::kLeftArm);
    arm.Cut(arm.transform().position());
    // Asks for the break directly, without a collision, so the refusal comes from the cut state
    // and not from a threshold.
    arm.Skeletion();
    EXPECT_FALSE(arm.IsSkeletion());
    EXPECT_TRUE(arm.CutCurrentPart().empty());
    engine::Transform* parent = arm.transform().parent();
    // Ungrouping would normally clear the parent. The comparison with the parent read just before
    // shows that a cut part is left where the cut put it.
    arm.Ungroup();
    EXPECT_EQ(arm.transform().parent(), parent);
    // A death trigger does not reach the player through a cut part.
    engine::GameObject& death = content::MakeDeathTrigger({0, -100, 0}, {1, 1, 1});
    arm.OnTriggerEnter(*death.GetComponent<engine::Collider>());
    EXPECT_FALSE(player->IsDead());
}

// Only the break itself is withheld from a cut part. The fall flag, the fall effect and the damage
// record still follow from the loss of 25.
TEST_F(PartOfBodyTest, CutPartStillRunsTheCollisionRule) {
    PartOfBody& forearm = Part(game::kRightForearm);
    forearm.Cut(forearm.transform().position());
    Impact(forearm, 25, 0, *ground);
    EXPECT_FALSE(forearm.IsSkeletion());
    EXPECT_TRUE(player->IsFall());
    EXPECT_EQ(level.particles->FallCount(), 1);
    EXPECT_EQ(player->PartsManager()->MaxDamagePart.get(), &forearm);
}

TEST_F(PartOfBodyTest, SawCutsAtTheContact) {
    auto& saw = engine::GameObject::Create("Saw");
    auto& box = saw.AddComponent<engine::BoxCollider>();
    saw.AddComponent<game::Ground>(game::Ground::ObstaclesType::Saw);
    // The loss of 20 would break the part on plain ground. The saw's type makes it a cut, which
    // takes the hand along but leaves the arm above in place.
    Impact(Part(game::kLeftForearm), 20, 0, box);
    EXPECT_TRUE(Part(game::kLeftForearm).IsCut());
    EXPECT_TRUE(Part(game::kLeftHand).IsCut());
    EXPECT_FALSE(Part(game::kLeftArm).IsCut());
}

TEST_F(PartOfBodyTest, FistBreaksAndThrowsUpButNeverSlowsAFasterRise) {
    engine::GameObject& pad = content::MakeFistPad({50, 0, 0}, {1, 0.2f, 1}, 12);
    // The collider and the Ground marker sit on the pad's first child, not on the pad object
    // itself.
    auto* face = pad.transform().GetChild(0)->gameObject().GetComponent<engine::BoxCollider>();
    PartOfBody& foot = Part(game::kLeftFoot);
    // The loss is 10 - 1 = 9, well under 15. The foot also arrives falling at 1 m/s and must leave
    // rising at the pad's 12.
    Impact(foot, 10, 1, *face);  // a soft touch still breaks on a fist
    EXPECT_TRUE(foot.IsSkeletion());
    EXPECT_FLOAT_EQ(foot.Rigidbody()->velocity().y, 12);
    EXPECT_TRUE(pad.transform().GetChild(0)->gameObject().GetComponent<game::Ground>()->IsHited());

    PartOfBody& hand = Part(game::kRightHand);
    hand.Rigidbody()->SetVelocity({0, 30, 0});
    // The argument works as a lower bound for the upward speed: a foot falling at 1 is raised to
    // 12, a hand rising at 30 keeps its 30.
    hand.SetMaxVelocityY(12);
    EXPECT_FLOAT_EQ(hand.Rigidbody()->velocity().y, 30);
}

TEST_F(PartOfBodyTest, UngroupAndGroupRestoreTheAttachment) {
    PartOfBody& calf = Part(game::kLeftCalf);
    engine::Transform* parent = calf.transform().parent();
    const Vector3 local = calf.transform().localPosition();
    // The connected body and the anchor must be read first, since ungrouping clears the joint's
    // connection.
    engine::Rigidbody* connected = calf.CurrentJoint()->connectedBody();
    const Vector3 anchor = calf.CurrentJoint()->connectedAnchor();
    calf.Ungroup();
    EXPECT_EQ(calf.transform().parent(), nullptr);
    EXPECT_EQ(calf.CurrentJoint()->connectedBody(), nullptr);
    EXPECT_TRUE(calf.IsKinematic());
    // Moves the loose part far away, so that Group has to restore the stored local position and
    // cannot pass by leaving the part where it is.
    calf.transform().SetPosition({5, 5, 5});
    calf.Group();
    EXPECT_EQ(calf.transform().parent(), parent);
    EXPECT_NEAR(glm::distance(calf.transform().localPosition(), local), 0, 1e-5f);
    EXPECT_EQ(calf.CurrentJoint()->connectedBody(), connected);
    EXPECT_NEAR(glm::distance(calf.CurrentJoint()->connectedAnchor(), anchor), 0, 1e-5f);
    EXPECT_TRUE(calf.SkinnedRenderer->enabled());
}

TEST_F(PartOfBodyTest, FireBurnsFourSecondsThenBreaks) {
    PartOfBody& arm = Part(game::kRightArm);
    // Time is taken before the fire starts, because the four seconds run from the first call. The
    // second call adds an effect but does not delay the break.
    const float start = engine::Time::time();
    arm.SetFire();
    arm.SetFire();  // each start makes its own effect
    level.Frames(2);
    auto effects = arm.SkinnedRenderer->gameObject().GetComponentsInChildren<engine::ParticleSystem>();
    EXPECT_EQ(effects.size(), 2u);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects[0]->shape, engine::ParticleSystem::Shape::MeshSurface);
    EXPECT_EQ(effects[0]->meshRenderer.get(), arm.SkinnedRenderer.get());
    EXPECT_FALSE(arm.IsSkeletion());
    level.RunUntil([&] { return arm.IsSkeletion(); }, 5);
    EXPECT_NEAR(engine::Time::time() - start, 4, 0.1f);
    level.Frames(1);
    // The effects are children of the renderer's object and must be gone one frame after the
    // break, or the broken part would go on burning.
    EXPECT_TRUE(arm.SkinnedRenderer->gameObject().GetComponentsInChildren<engine::ParticleSystem>().empty());
}

TEST_F(PartOfBodyTest, ElectricShakeHappensOncePerPart) {
    PartOfBody& head = Part(game::kHead);
    // One call both starts the shaking of this part and sets an upward speed of 7 on the body that
    // steers the whole character.
    head.SetShake();
    EXPECT_TRUE(head.IsShaking());
    // The character is kicked up.
    EXPECT_FLOAT_EQ(player->CurrentRigidbodyToMove()->velocity().y, 7);
    level.Frames(1);
    head.SetShake();
    // Still one effect after two calls, unlike fire, where each call adds its own.
    EXPECT_EQ(head.CurrentRenderer()->gameObject().GetComponentsInChildren<engine::ParticleSystem>().size(), 1u);
    level.RunUntil([&] { return head.IsSkeletion(); }, 3);
    EXPECT_TRUE(head.IsSkeletion());
    // The reset clears the break but not the record that this part was already shaken, so the next
    // call has no effect.
    head.ResetPart();
    head.SetShake();  // never again for this part
    level.Frames(1);
    EXPECT_TRUE(head.CurrentRenderer()->gameObject().GetComponentsInChildren<engine::ParticleSystem>().empty());
}

TEST_F(PartOfBodyTest, ResetPartMakesItWholeAgain) {
    PartOfBody& torso = Part(game::kTorso);
    // A loss of 20 breaks the torso first. Without that the expectations after the reset would
    // hold for an untouched part too.
    Impact(torso, 20, 0, *ground);
    torso.ResetPart();
    EXPECT_FALSE(torso.IsSkeletion());
    EXPECT_FALSE(torso.IsDestroyed);
    EXPECT_FALSE(torso.SkeletionskinnedRenderer->enabled());
}

// Uses its own level and an enemy instead of the fixture's player, because the count of whole
// parts follows the player only.
TEST(PartOfBodyEnemyTest, CutCurrentPartThrowsTheChainsArmourOnce) {
    Level level;
    auto* enemy = content::SpawnEnemy({0, 0, 0}).GetComponent<game::Enemy>();
    level.Frames(1);
    PartOfBody& arm = *chartest::Parts(*enemy)[game::kLeftArm];
    // The result lists the pieces thrown by this call. The second call finds the chain already cut
    // and returns nothing, so the same armour cannot fly twice.
    auto pieces = arm.CutCurrentPart();
    EXPECT_EQ(pieces.size(), 3u);  // arm, forearm, hand
    EXPECT_TRUE(arm.CutCurrentPart().empty());
    // An enemy's break is cosmetic: nothing is counted.
    chartest::Parts(*enemy)[game::kHead]->Skeletion();
    // The count stays at 15, where the same break on the player would take it to 14.
    EXPECT_EQ(level.body->Count(), 15);
}

}  // namespace
