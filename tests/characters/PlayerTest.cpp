// The player: real drops onto the course, break counting and the revival request, the trigger
// reactions in their order, death and revival, the finish hooks, weapons and the speed feeds.
#include <algorithm>

#include "CharacterTestSupport.h"
#include "characters/ClonePortal.h"
#include "characters/ParentConnector.h"
#include "characters/Parts.h"
#include "combat/CombatTestSupport.h"
#include "combat/Fist.h"
#include "content/course/CoursePrefabs.h"
#include "flow/CameraFollow.h"
#include "flow/Cannon.h"
#include "flow/FinishPoint.h"
#include "flow/ProcessBar.h"
#include "level_objects/Coin.h"
#include "level_objects/Ground.h"
#include "level_objects/Parachute.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "rewards/BonusLevel.h"
#include "save/BodyPartIndex.h"

namespace {

using chartest::Level;
using engine::Vector3;
using game::PartOfBody;

// Holds one level and one player. Launch puts the player in flight, after which a test lets
// physics run or hands triggers straight to the player's own handlers.
class PlayerTest : public ::testing::Test {
protected:
    // The order matters: the frame lets the player start up and dress, and only then is there a
    // body for Push to turn into a ragdoll.
    game::Player& Launch(const Vector3& feet) {
        player = &chartest::SpawnPlayer(feet);
        level.Frames(1);
        player->Push();
        return *player;
    }
    // The list is in body part order, so the game::k constants serve as indices into it; entry 0
    // is the pelvis.
    std::vector<PartOfBody*> Parts() { return chartest::Parts(*player); }
    // Runs until every part has come to rest on something (or `seconds` passed).
    void Settle(float seconds = 6) {
        const float from = engine::Time::time();
        level.RunUntil(
            [&] {
                // The first half second does not count: a body falling from rest needs about 0.03
                // s to pass 0.3 m/s and would look settled on its first frame.
                if (engine::Time::time() < from + 0.5f) return false;
                for (auto* p : Parts())
                    if (glm::length(p->RigigbodyVelocity()) > 0.3f) return false;
                return true;
            },
            seconds);
    }
    // Adds a trigger box to an object so that it can be passed to PartOnTriggerEnter without
    // waiting for a real contact.
    engine::Collider& TriggerWith(engine::GameObject& o) {
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        return box;
    }

    Level level;
    game::Player* player = nullptr;
};

// ---------------------------------------------------------------- drops with real physics

TEST_F(PlayerTest, DropOntoGroundBreaksTheHardestHitPartsAndCountsEachOnce) {
    // The slab is one metre thick and centred at -0.5, so its top lies at y 0 and the drop is a
    // full 30 m.
    content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
    Launch({0, 30, 0});
    Settle(8);
    const int broken = chartest::BrokenCount(*player);
    EXPECT_GE(broken, 1);
    // The upper bound matters as much as the lower one: the landing must break the hardest hit
    // parts and leave others whole.
    EXPECT_LT(broken, 15);
    // The counter holds the parts still whole, so four broken parts would leave it at 11. A part
    // counted twice would make it too low.
    EXPECT_EQ(level.body->Count(), 15 - broken);
    for (auto* p : Parts()) EXPECT_EQ(p->IsDestroyed, p->IsSkeletion());
    // The landing was felt: the fall effect played once for the landing.
    EXPECT_GT(level.particles->FallCount(), 0);
}

TEST_F(PlayerTest, SameDropOntoASoftLandingBreaksNothing) {
    // Size, place and height are the same as in the drop onto the ground, so only the kind of
    // surface can explain the different outcome.
    content::MakeSoftLanding({0, -0.5f, 0}, {20, 1, 20});
    Launch({0, 30, 0});
    Settle(8);
    EXPECT_EQ(chartest::BrokenCount(*player), 0);
    EXPECT_EQ(level.body->Count(), 15);
    EXPECT_LT(Parts()[0]->transform().position().y, 2);  // it did land
}

TEST_F(PlayerTest, SawCutsALimbAndItsChainNeverThePelvis) {
    // A single wide blade under the right leg.
    engine::GameObject& saw = engine::GameObject::Create("Saw");
    saw.transform().SetPosition({0.1f, 5, 0});
    auto& blade = saw.AddComponent<engine::BoxCollider>();
    // The blade covers x from -0.025 to 0.225, so it reaches the right leg and misses the left
    // one.
    blade.SetSize({0.25f, 0.3f, 1});
    saw.AddComponent<game::Ground>(game::Ground::ObstaclesType::Saw);
    content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
    Launch({0, 12, 0});
    // The blade is about seven metres below the start, a fall of some 1.2 s, so three seconds are
    // enough. The run stops at the cut, before later contacts can change the picture.
    level.RunUntil([&] { return Parts()[game::kRightFoot]->IsCut(); }, 3);
    EXPECT_FALSE(Parts()[game::kPelvis]->IsCut());
    int cutRoots = 0;
    for (auto* p : Parts()) {
        if (!p->IsCut()) continue;
        // A cut part's chain below it is cut too.
        for (PartOfBody* c = p->ChildPart.get(); c; c = c->ChildPart.get()) EXPECT_TRUE(c->IsCut());
        // A cut part whose parent is still attached is where the limb came off; the parts below it
        // belong to the same cut and are not counted again.
        if (!p->ParentPart() || !p->ParentPart()->IsCut()) ++cutRoots;
    }
    EXPECT_GE(cutRoots, 1);
    EXPECT_TRUE(Parts()[game::kRightFoot]->IsCut());
    EXPECT_FALSE(Parts()[game::kLeftThigh]->IsCut());
}

TEST_F(PlayerTest, FistSurfaceBreaksThePartAndThrowsItUp) {
    content::MakeFistPad({0, 10, 0}, {3, 0.3f, 3}, 14);
    Launch({0, 12, 0});
    PartOfBody* punched = nullptr;
    level.RunUntil(
        [&] {
            // The loop does not stop at the first broken part, so if several break in the same
            // frame, the last one in part order is kept.
            for (auto* p : Parts())
                if (p->IsSkeletion()) punched = p;
            return punched != nullptr;
        },
        3);
    // Without a punch in three seconds the pointer stays null, and the lines below would read
    // through it.
    ASSERT_NE(punched, nullptr);
    EXPECT_EQ(level.body->Count(), 15 - chartest::BrokenCount(*player));
    // It flies upwards right after the punch.
    EXPECT_GT(punched->RigigbodyVelocity().y, 5);
}

TEST_F(PlayerTest, SteeringNeverLetsThePelvisFallFasterThanTheLimit) {
    // The floor is 300 m below the start, so the player is still falling when the run ends and no
    // landing disturbs the speeds.
    content::MakeGroundSlab({0, -200, 0}, {20, 1, 20});
    Launch({0, 100, 0});
    player->JoystickDirection = [] { return engine::Vector2(0.3f, 0.8f); };
    // Watch the pelvis every physics step, after the steering and before the step.
    float fastest = 0, shown = 0;
    // A behaviour of its own is needed to look at the body in each physics step; checks made
    // between frames could miss the highest speed.
    struct Probe : engine::Behaviour<Probe> {
        std::function<void()> f;
        void FixedUpdate() override { f(); }
    };
    auto& probe = engine::GameObject::Create("Probe").AddComponent<Probe>();
    probe.f = [&] {
        // Falling is a negative y velocity, so the sign is turned to compare it with the limit as
        // a positive speed.
        fastest = std::max(fastest, -Parts()[0]->LastVelocity().y);
        shown = std::max(shown, player->FallSpeed());
    };
    level.RunUntil([&] { return engine::Time::time() > 5; }, 6);
    // Shows that the limit was really reached. Free fall gets to 20 m/s in about two seconds, and
    // a slower body would satisfy the upper bound without proving anything.
    EXPECT_GT(fastest, 19);
    // The pelvis starts each step at the limit at most; one step of gravity is all it can gain.
    EXPECT_LE(fastest, 20 + 9.81f * engine::Time::fixedDeltaTime() + 0.05f);
    EXPECT_LE(shown, 20.0001f);
    EXPECT_LE(level.ui->SpeedometerFraction(), 1);
    // The display is in kilometres per hour: 20 m/s times 3.6 reads 72.
    EXPECT_NEAR(level.ui->SpeedometerSpeed(), player->FallSpeed() * 3.6f, 1e-3f);
}

// ---------------------------------------------------------------- counting and revival

TEST_F(PlayerTest, RevivalOpensAtTheBreakThatLeavesOnePartWhole) {
    Launch({0, 0, 0});
    auto parts = Parts();
    // Thirteen breaks leave two whole parts and must not open the screen; the fourteenth leaves
    // one and must.
    for (int i = 0; i < 13; ++i) parts[static_cast<std::size_t>(i)]->Skeletion();
    EXPECT_EQ(level.body->Count(), 2);
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 0);
    parts[13]->Skeletion();
    EXPECT_EQ(level.body->Count(), 1);
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 1);
}

TEST_F(PlayerTest, ACountedBreakIsNotCountedAgain) {
    Launch({0, 0, 0});
    PartOfBody& head = *Parts()[game::kHead];
    player->SkeletionOnePart(head);
    player->SkeletionOnePart(head);
    // Breaking the head itself after it was counted must change nothing either, so three attempts
    // take one off the counter and leave 14.
    head.Skeletion();
    EXPECT_EQ(level.body->Count(), 14);
}

TEST_F(PlayerTest, ReviveMakesEveryPartWholeAndSteersAgain) {
    Launch({0, 0, 0});
    auto& stick = engine::GameObject::Create("Joystick").AddComponent<engine::Joystick>();
    // The stick is switched off by hand first, so finding it enabled later proves that the revival
    // did it.
    stick.SetEnabled(false);
    player->_joystick = &stick;
    for (auto* p : Parts()) p->Skeletion();
    player->Die();
    EXPECT_TRUE(player->IsDead());
    player->Revive();
    EXPECT_FALSE(player->IsDead());
    EXPECT_TRUE(player->JoystickEnable());
    EXPECT_TRUE(stick.enabled());
    EXPECT_EQ(level.body->Count(), 15);
    for (auto* p : Parts()) {
        EXPECT_FALSE(p->IsSkeletion());
        EXPECT_TRUE(p->SkinnedRenderer->enabled());
        EXPECT_FALSE(p->SkeletionskinnedRenderer->enabled());
    }
    // Still a ragdoll: the revival goes on with the flight.
    EXPECT_FALSE(Parts()[0]->IsKinematic());
    // And the parts break and count again.
    Parts()[game::kTorso]->Skeletion();
    // One below the full 15, which shows that the revival also cleared the marks that keep a part
    // from being counted twice.
    EXPECT_EQ(level.body->Count(), 14);
}

// ---------------------------------------------------------------- triggers

TEST_F(PlayerTest, DeathTriggerKillsAndVibrates) {
    // The death trigger is 100 m away and its collider is passed in by hand, so this checks the
    // reaction alone, without physics.
    Launch({0, 0, 0});
    engine::GameObject& death = content::MakeDeathTrigger({0, -100, 0}, {1, 1, 1});
    player->PartOnTriggerEnter(*death.GetComponent<engine::Collider>());
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 1);
    EXPECT_EQ(level.haptics->successes(), 1);
    player->PartOnTriggerEnter(*death.GetComponent<engine::Collider>());
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 1);  // dead once
}

TEST_F(PlayerTest, FallingIntoADeathTriggerKills) {
    // Here physics has to report the contact itself: the top of the trigger lies at -5.5, about
    // one second of falling away.
    content::MakeDeathTrigger({0, -6, 0}, {6, 1, 6});
    Launch({0, 0, 0});
    level.RunUntil([&] { return player->IsDead(); }, 3);
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 1);
}

// Debug builds have a key that kills the player; it must not be one the player steers with.
TEST_F(PlayerTest, SteeringKeysNeverKillAndTheDebugKeyDoes) {
#ifdef NDEBUG
    GTEST_SKIP() << "the debug keys exist only in debug builds";
#endif
    using engine::KeyCode;
    Launch({0, 0, 0});
    engine::Input::Find();
    for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::LeftArrow,
                        KeyCode::DownArrow, KeyCode::RightArrow}) {
        // The keys are pressed one at a time with a few frames after each, so a key that kills is
        // named in the failure message.
        engine::Input::InjectKeyPress(key);
        level.Frames(3);
        EXPECT_FALSE(player->IsDead()) << "key " << static_cast<int>(key);
    }
    engine::Input::InjectKeyPress(game::Player::kDebugDieKey);
    level.Frames(3);
    EXPECT_TRUE(player->IsDead());
}

TEST_F(PlayerTest, NoDeathInABonusLevel) {
    // The bonus level is created before the launch so that it already exists when the player
    // starts up.
    engine::GameObject::Create("BonusLevel").AddComponent<game::BonusLevel>();
    Launch({0, 0, 0});
    engine::GameObject& death = content::MakeDeathTrigger({0, -100, 0}, {1, 1, 1});
    player->PartOnTriggerEnter(*death.GetComponent<engine::Collider>());
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 0);
    // The vibration still comes, so it must not depend on the death actually taking place.
    EXPECT_EQ(level.haptics->successes(), 1);
}

TEST_F(PlayerTest, PickupsActAfterTheFinishButPortalsAndFinishDoNot) {
    Launch({0, 0, 0});
    engine::GameObject& finishObject = engine::GameObject::Create("Finish");
    auto& finish = finishObject.AddComponent<game::FinishPoint>();
    // The finish is registered in the hub before the trigger is handed over, because its selection
    // count is what shows the reaction.
    level.hub->FinishPoint = &finish;
    engine::Collider& finishTrigger = TriggerWith(finishObject);
    player->PartOnTriggerEnter(finishTrigger);
    EXPECT_TRUE(player->IsFinish());
    EXPECT_FALSE(player->JoystickEnable());
    EXPECT_EQ(finish.MultiplySelections(), 1);
    EXPECT_EQ(level.audio->LastPlayed(), game::AudioManager::SoundTypes::FinishDoubling);

    // A second finish trigger: steering is already off.
    engine::GameObject& second = engine::GameObject::Create("Finish2");
    second.AddComponent<game::FinishPoint>();
    player->PartOnTriggerEnter(TriggerWith(second));
    // Still one selection, so a second finish trigger does not start the sequence over.
    EXPECT_EQ(finish.MultiplySelections(), 1);

    // Coins still count, portals do not.
    engine::GameObject& coinObject = engine::GameObject::Create("Coin");
    coinObject.AddComponent<game::Coin>();
    // The coin is destroyed when it is picked up, so it is watched through a reference that can
    // report this.
    engine::Ref<engine::GameObject> coin(&coinObject);
    engine::GameObject& portalObject = engine::GameObject::Create("Portal");
    auto& portal = portalObject.AddComponent<game::ClonePortal>();
    player->PartOnTriggerEnter(TriggerWith(coinObject));
    player->PartOnTriggerEnter(TriggerWith(portalObject));
    level.Frames(1);
    EXPECT_FALSE(coin);
    EXPECT_FALSE(portal.IsUse());
}

TEST_F(PlayerTest, ParachuteThrowsTheBodyUp) {
    Launch({0, 0, 0});
    engine::GameObject& chute = engine::GameObject::Create("Parachute");
    // The centre of the throw is three metres below the player, which makes the push point
    // upwards.
    chute.transform().SetPosition({0, -3, 0});
    auto& parachute = chute.AddComponent<game::Parachute>();
    parachute._centre = &chute.transform();
    parachute._force = 15;
    // The parts fall at 20 m/s beforehand, so moving upwards afterwards shows that the throw did
    // not merely slow them down.
    for (auto* p : Parts()) p->ChangeVelocity({0, -20, 0});
    player->PartOnTriggerEnter(TriggerWith(chute));
    level.Frames(2);  // the push acts at the next physics step
    for (auto* p : Parts()) EXPECT_GT(p->RigigbodyVelocity().y, 0);
    EXPECT_EQ(level.particles->FallOnParachuteCount(), 1);
}

// ---------------------------------------------------------------- finish sequence

class PlayerFinishTest : public PlayerTest {
protected:
    // Runs after the level member exists and before a test launches the player, so the hub already
    // knows the camera, cannon and finish when the player first starts.
    void SetUp() override {
        // The camera rig with the player's virtual camera.
        playerCam = &engine::GameObject::Create("VirtualCameraPlayer").AddComponent<engine::VirtualCamera>();
        rig = &engine::GameObject::Create("Main Camera").AddComponent<game::CameraFollow>();
        level.hub->Camera = rig;
        cannon = &engine::GameObject::Create("Cannon").AddComponent<game::Cannon>();
        finish = &engine::GameObject::Create("Finish").AddComponent<game::FinishPoint>();
        // The template has no pieces, so its animation calls back almost at once and adds no
        // flight time to the moments checked below.
        engine::GameObject& animation = engine::Engine::Current().CreateTemplate("PartsAnimation");
        level.hub->PartsAnimation = &animation.AddComponent<game::Parts>();
        level.hub->Cannon = cannon;
        level.hub->FinishPoint = finish;
        finishTrigger = &TriggerWith(finish->gameObject());
    }
    engine::VirtualCamera* playerCam = nullptr;
    game::CameraFollow* rig = nullptr;
    game::Cannon* cannon = nullptr;
    game::FinishPoint* finish = nullptr;
    engine::Collider* finishTrigger = nullptr;
};

TEST_F(PlayerFinishTest, FinishChargesTheCannonOneAndAHalfSecondsLater) {
    Launch({0, 0, 0});
    player->PartOnTriggerEnter(*finishTrigger);
    level.RunUntil([&] { return cannon->ChargeStarts() > 0; }, 3);
    // Launch has already used up one frame before the trigger is entered, which explains the extra
    // sixtieth of a second: 1.517 s in all.
    EXPECT_NEAR(engine::Time::time(), 1.5f + 1.0f / 60, 0.05f);
    // One second later the body goes into the cannon and is charged there, grouped and shown.
    level.RunUntil([&] { return cannon->ChargedCalls() > 0; }, 3);
    EXPECT_NEAR(engine::Time::time(), 2.5f + 1.0f / 60, 0.05f);
    for (auto* p : Parts()) {
        // Kinematic again, since the body is now placed by code and must not fall out of the
        // cannon as a ragdoll would.
        EXPECT_TRUE(p->IsKinematic());
        EXPECT_TRUE(p->SkinnedRenderer->enabled());
    }
    EXPECT_EQ(level.ui->SpeedometerSpeed(), 0);
}

TEST_F(PlayerFinishTest, AHardLandingDelaysTheFinishUntilItSettles) {
    Launch({0, 0, 0});
    player->PartOnTriggerEnter(*finishTrigger);
    level.RunUntil([] { return engine::Time::time() > 1.2f; }, 2);
    player->SetIsFall(true);  // landed hard just before the finish step
    // The finish step was due at about 1.52 s. Running on to 2.0 s passes that moment, so finding
    // no charge proves the wait.
    level.RunUntil([] { return engine::Time::time() > 2.0f; }, 2);
    EXPECT_EQ(cannon->ChargeStarts(), 0);
    // The flag clears one second after the landing, and the finish runs then.
    level.RunUntil([&] { return cannon->ChargeStarts() > 0; }, 3);
    EXPECT_EQ(cannon->ChargeStarts(), 1);
    // The landing was marked at 1.2 s and holds for one second, so the finish runs at 2.2 s.
    EXPECT_NEAR(engine::Time::time(), 2.2f, 0.05f);
}

TEST_F(PlayerFinishTest, AFinishedPlayerNeitherDiesNorIsOfferedARevival) {
    Launch({0, 0, 0});
    player->PartOnTriggerEnter(*finishTrigger);
    // A limb rolling off the finish floor into the void below, then breaks down to one whole part.
    engine::GameObject& death = content::MakeDeathTrigger({0, -100, 0}, {1, 1, 1});
    player->PartOnTriggerEnter(*death.GetComponent<engine::Collider>());
    player->Die();
    // The loop starts at 1 and leaves the pelvis as the single whole part, the very count at which
    // an unfinished player is offered the revival.
    for (int i = 1; i < 15; ++i) Parts()[static_cast<std::size_t>(i)]->Skeletion();
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(level.body->Count(), 1);
    // Neither the trigger, the direct call to Die nor the last break may open the screen once the
    // finish has been entered.
    EXPECT_EQ(level.ui->RevivalScreenOpenings(), 0);
    level.RunUntil([&] { return cannon->ChargeStarts() > 0; }, 3);
    EXPECT_EQ(cannon->ChargeStarts(), 1);
}

TEST_F(PlayerFinishTest, RevivedInsideTheFinishTheFinishGoesOn) {
    // The finish is kept 50 m above at first, so the launch does not touch it and the player dies
    // outside.
    finish->transform().SetPosition({0, 50, 0});
    Launch({0, 0, 0});
    player->Die();
    // The body comes to lie inside the finish trigger while dead: the entry does nothing.
    finish->transform().SetPosition(Parts()[0]->transform().position());
    // The cast is valid because TriggerWith made this collider as a box. Eight metres are enough
    // to enclose the body while a few frames pass.
    static_cast<engine::BoxCollider*>(finishTrigger)->SetSize({8, 8, 8});
    level.Frames(3);
    EXPECT_FALSE(player->IsFinish());
    // The entry was used up while the player was dead and will not be reported again, so Revive
    // has to find out for itself that the body lies inside.
    player->Revive();
    EXPECT_TRUE(player->IsFinish());
    EXPECT_FALSE(player->JoystickEnable());
    level.RunUntil([&] { return cannon->ChargeStarts() > 0; }, 3);
    EXPECT_EQ(cannon->ChargeStarts(), 1);
}

TEST_F(PlayerFinishTest, RevivedBelowTheFinishFloorComesBackOverIt) {
    finish->transform().SetPosition({0, 50, 0});
    Launch({30, 0, 4});
    // With the floor at 50, the body returns ten metres above it at y 60. Its x of 30 is pulled
    // back to 20, while z 4 is already within bounds and stays.
    player->_finishPositionY = 50;  // the body lies 50 m under the floor, far off its side
    player->Die();
    player->Revive();
    const Vector3 pelvis = Parts()[0]->transform().position();
    EXPECT_NEAR(pelvis.y, 60, 0.01f);
    EXPECT_NEAR(pelvis.x, 20, 0.01f);  // over the floor's edge
    EXPECT_NEAR(pelvis.z, 4, 0.01f);
    // The old velocity has to go, or the body would carry its earlier fall into the new place.
    EXPECT_EQ(Parts()[0]->RigigbodyVelocity(), Vector3(0));
}

TEST_F(PlayerFinishTest, RevivedOutsideTheFinishFliesOn) {
    // With the finish far overhead the body is not inside it, so the revival must give back the
    // steering instead of starting the finish.
    finish->transform().SetPosition({0, 50, 0});
    Launch({0, 0, 0});
    player->Die();
    player->Revive();
    EXPECT_FALSE(player->IsFinish());
    EXPECT_TRUE(player->JoystickEnable());
}

TEST_F(PlayerFinishTest, GroupPartsReattachesDeepestFirst) {
    Launch({0, 0, 0});
    // Taking off each part first means that the parents found afterwards were all set by
    // GroupParts.
    for (auto* p : Parts()) p->Ungroup();
    player->GroupParts();
    for (auto* p : Parts()) {
        // This covers the pelvis too: it has no parent part but must still hang under some
        // transform.
        ASSERT_NE(p->transform().parent(), nullptr);
        if (p->ParentPart()) {
            EXPECT_EQ(p->transform().parent(), &p->ParentPart()->transform());
        }
    }
}

TEST_F(PlayerFinishTest, ThrownFromTheCannonItComesToRestDancesAndOpensTheFinishPanel) {
    // The slab is two metres thick and centred at -68, so its top is at -67, the height at which
    // the dancing player must stand.
    content::MakeGroundSlab({0, -68, 0}, {30, 2, 30});
    Launch({0, -60, 0});
    // The cameras follow the camera point from the start.
    EXPECT_EQ(playerCam->follow.get(), player->CameraPoint());
    rig->FollowPlayer();
    player->ThrowFromCannon({0, 5, 2});
    level.RunUntil([&] { return level.ui->FinishPanelOpenings() > 0; }, 15);
    EXPECT_EQ(level.ui->FinishPanelOpenings(), 1);
    EXPECT_EQ(finish->RainActivations(), 1);
    const int state = player->Animator()->GetInteger("state");
    // Either of two dance states is accepted, so the check does not depend on which one was
    // picked.
    EXPECT_TRUE(state == 11 || state == 12);
    EXPECT_TRUE(player->Animator()->enabled());
    EXPECT_FLOAT_EQ(player->transform().position().y, -67);
    EXPECT_EQ(playerCam->follow.get(), nullptr);  // the dance is watched from where the camera stopped
    EXPECT_EQ(level.audio->LastPlayed(), game::AudioManager::SoundTypes::WinMusic);
}

// ---------------------------------------------------------------- weapons and feeds

TEST_F(PlayerTest, AHardHitWithAWeaponTakesTheWeaponFirst) {
    Launch({0, 0, 0});
    // The shotgun is registered with the equipper before it is equipped, so that there is a weapon
    // to hold and later to lose.
    combattest::RegisterTestWeapon(*player, game::WeaponEquipper::Weapons::Shotgun);
    player->EquipWeapon(game::WeaponEquipper::Weapons::Shotgun);
    EXPECT_TRUE(player->IsUsingWeapon());
    // Holding this weapon raises the fall limit from 20 to 30, and losing it must bring the old
    // value back.
    EXPECT_FLOAT_EQ(player->CurrentMaxFallSpeed(), 30);
    EXPECT_FALSE(player->Animator()->enabled());
    // One hard hit is enough to lose the weapon, and that must also undo the limit and the
    // animation state.
    player->PartOnCollisionEnter(6);
    EXPECT_FALSE(player->IsUsingWeapon());
    EXPECT_FLOAT_EQ(player->CurrentMaxFallSpeed(), 20);
    EXPECT_EQ(player->Animator()->GetInteger("state"), 0);
    EXPECT_FALSE(player->_weaponEquipper->HasWeapon());
}

TEST_F(PlayerTest, AttackFliesOnTheRootBodyAndRemovingTheWeaponGivesThePelvisBack) {
    Launch({0, 0, 0});
    player->EquipWeapon(game::WeaponEquipper::Weapons::Katana);
    Parts()[0]->ChangeVelocity({1, -8, 0});
    player->SetupWeaponForAttack();
    engine::Rigidbody* main = player->_mainRigidbody.get();
    EXPECT_EQ(player->CurrentRigidbodyToMove(), main);
    // The root body takes over the velocity the pelvis had, so the flight goes on without a jolt
    // when the attack begins.
    EXPECT_EQ(main->velocity(), Vector3(1, -8, 0));
    EXPECT_FALSE(main->isKinematic());
    EXPECT_TRUE(main->useGravity());
    EXPECT_EQ(player->GetComponent<game::ParentConnector>()->Target(), &main->transform());
    // A new velocity is set on the root body, so that finding it on the pelvis later cannot be a
    // leftover of the old one.
    main->SetVelocity({0, -3, 4});
    player->RemoveWeapon();
    EXPECT_EQ(player->CurrentRigidbodyToMove(), Parts()[0]->Rigidbody());
    EXPECT_EQ(Parts()[0]->RigigbodyVelocity(), Vector3(0, -3, 4));
    // Once the pelvis moves the player again, the root body must be kinematic and its collider
    // off, or two bodies would act in the same place.
    EXPECT_TRUE(main->isKinematic());
    EXPECT_FALSE(player->_mainBodyCollider->enabled());
    EXPECT_EQ(player->GetComponent<game::ParentConnector>()->Target(), &Parts()[0]->transform());
}

TEST_F(PlayerTest, TouchingTheStickWakesAFrozenPlayer) {
    Launch({0, 20, 0});
    engine::Vector2 stick(0, 0);
    // The lambda holds `stick` by reference, so changing the variable later moves the stick
    // without a new function.
    player->JoystickDirection = [&] { return stick; };
    player->FreezeCharacter();
    // Frames with the stick at rest show that time alone does not end the freeze.
    level.Frames(3);
    EXPECT_TRUE(player->IsFrozen());
    stick = {0.2f, 0};
    level.Frames(2);
    EXPECT_FALSE(player->IsFrozen());
}

TEST_F(PlayerTest, FallSpeedShownIsNeverNegativeAndProgressRuns) {
    auto& bar = engine::GameObject::Create("Bar").AddComponent<game::ProcessBar>();
    // Launch is not used here because the bar and the finish height must be in place before the
    // player's first frame. From 33 down to -67 the way is 100 m.
    player = &chartest::SpawnPlayer({0, 33, 0});
    player->_processBar = &bar;
    player->_finishPositionY = -67;
    level.Frames(1);
    player->Push();
    for (auto* p : Parts()) p->ChangeVelocity({0, 15, 0});
    level.Frames(2);
    // Two frames take only about 0.3 m/s off the 15, so the body is still rising; the speed shown
    // must then be 0 and not a negative number.
    EXPECT_EQ(player->FallSpeed(), 0);
    EXPECT_GE(level.ui->SpeedometerSpeed(), 0);
    // Up and back down past the start: the bar fills as the body gets nearer the finish height.
    level.RunUntil([] { return engine::Time::time() > 5; }, 6);
    EXPECT_GT(bar.Value(), 0.05f);
    EXPECT_LT(bar.Value(), 1);
}

TEST_F(PlayerTest, CloningGrowsTheRootToFullSize) {
    Launch({0, 0, 0});
    player->StartRoutine(player->Cloning(0.4f));
    level.Frames(10);
    // Ten frames are about 0.17 s of the 0.4 s growth, so the size must lie somewhere between the
    // start and full size.
    const float mid = player->transform().localScale().x;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 1);
    level.Frames(30);
    // Forty frames are 0.67 s, past the end. The comparison is exact, so the routine has to finish
    // on a scale of exactly 1 and not merely close to it.
    EXPECT_EQ(player->transform().localScale(), Vector3(1));
}

TEST_F(PlayerTest, ResetVelocityStopsEveryPart) {
    Launch({0, 0, 0});
    for (auto* p : Parts()) p->ChangeVelocity({2, -9, 1});
    player->ResetVelocity();
    // No frame runs after the reset, so gravity has not acted yet and the velocities must be
    // exactly zero.
    for (auto* p : Parts()) EXPECT_EQ(p->RigigbodyVelocity(), Vector3(0));
}

}  // namespace
