// The cannon and its panel: the strength table, the delayed shot and its velocity, the pointer's
// swing and tap, one shot in total, and the charged cannon placing the character in its muzzle.
#include "flow/Cannon.h"

#include <cmath>

#include "FinishSequenceFixture.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "flow/CameraFollow.h"
#include "flow/CannonPanel.h"
#include "flow/FinishPoint.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/BoxCollider.h"

namespace {

using engine::Vector3;

TEST(CannonStrength, FewerBreaksShootHarderAndBonusScenesAlwaysHard) {
    struct Case {
        int breaks;
        float strength;
    };
    const Case cases[] = {{0, 0.95f}, {1, 0.82f},  {3, 0.82f},  {4, 0.68f},  {6, 0.68f},  {7, 0.54f},
                          {9, 0.54f}, {10, 0.35f}, {11, 0.35f}, {12, 0.15f}, {15, 0.15f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::CannonPanel::Strength(c.breaks, false), c.strength) << c.breaks << " breaks";
        EXPECT_FLOAT_EQ(game::CannonPanel::Strength(c.breaks, true), 0.95f) << c.breaks << " breaks, bonus";
    }
}

class CannonTest : public flowtest::FinishSequenceFixture {
protected:
    void SetUp() override {
        FinishSequenceFixture::SetUp();
        engine::GameObject& root = engine::GameObject::Create("Cannon");
        root.transform().SetPosition({0, -67, 8});
        cannon = &root.AddComponent<game::Cannon>();
        engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &root.transform());
        muzzle.transform().SetLocalPosition({0, 1, 0});
        muzzle.transform().SetLocalEulerAngles({30, 0, 0});  // up tilted towards +z
        cannon->_muzzle = &muzzle.transform();
        engine::GameObject& centre = engine::GameObject::Create("Centre", &root.transform());
        centre.transform().SetLocalPosition({0, 0.5f, -0.5f});
        cannon->_centrePoint = &centre.transform();
        tube = &engine::GameObject::Create("Tube", &root.transform());
        flash = &engine::GameObject::Create("Flash", &root.transform());
        flash->SetActive(false);
        cannon->_tube = tube;
        cannon->_flashExplosion = flash;
        shotCam = &engine::GameObject::Create("ShotCam").AddComponent<engine::VirtualCamera>();
        viewCam = &engine::GameObject::Create("ViewCam").AddComponent<engine::VirtualCamera>();
        cannon->_virtualCamera = shotCam;
        cannon->_viewVirtualCamera = viewCam;
        hub->Cannon = cannon;

        engine::GameObject& panelObject = engine::GameObject::Create("CannonPanel", &ui->transform());
        panel = &panelObject.AddComponent<game::CannonPanel>();
        meter = &engine::GameObject::Create("CurvedMeter", &panelObject.transform());
        pointer = &engine::GameObject::Create("Pointer", &meter->transform()).transform();
        panel->_curvedMeter = meter;
        panel->_pointer = pointer;
        panel->_UIBody = body;
        panelObject.SetActive(false);

        engine::GameObject& main = engine::GameObject::Create("Main Camera");
        rig = &main.AddComponent<game::CameraFollow>();
        hub->Camera = rig;
    }
    void Break(int n) {
        for (int i = 0; i < n; ++i) body->BreakPart(i);
    }
    game::Cannon* cannon = nullptr;
    game::CannonPanel* panel = nullptr;
    game::CameraFollow* rig = nullptr;
    engine::GameObject* tube = nullptr;
    engine::GameObject* flash = nullptr;
    engine::GameObject* meter = nullptr;
    engine::Transform* pointer = nullptr;
    engine::VirtualCamera* shotCam = nullptr;
    engine::VirtualCamera* viewCam = nullptr;
};

TEST_F(CannonTest, PointIsTheCentrePointAndAFullShotIsFiftyAlongTheMuzzle) {
    EXPECT_EQ(cannon->Point(), Vector3(0, -66.5f, 7.5f));
    Vector3 v = cannon->ShotVelocity(0.95f);
    EXPECT_NEAR(glm::length(v), 47.5f, 1e-4f);
    EXPECT_NEAR(v.y, 47.5f * std::cos(30 * engine::math::kDeg2Rad), 1e-3f);
    EXPECT_GT(v.z, 0);
}

TEST_F(CannonTest, ChargingTurnsTheCameraAndTheChargedCannonHoldsTheCharacter) {
    AddPlayer({0, -67, 0});
    Frames(1);
    EXPECT_EQ(shotCam->follow.get(), cannon->_muzzle.get());  // first frame: follows the muzzle
    EXPECT_EQ(shotCam->lookAt.get(), player->CameraPoint());
    cannon->StartCharge();
    EXPECT_EQ(rig->CurrentVirtualCamera(), viewCam);
    EXPECT_EQ(viewCam->priority, 1);

    engine::GameObject& squares = engine::GameObject::Create("SquareTriggers");
    squares.SetActive(false);
    auto& finish = engine::GameObject::Create("Finish").AddComponent<game::FinishPoint>();
    finish._triggerColliders = &squares;
    hub->FinishPoint = &finish;

    cannon->Charged();
    EXPECT_FALSE(tube->activeSelf());
    EXPECT_NEAR(glm::length(player->transform().position() - cannon->_muzzle->position()), 0, 1e-4f);
    EXPECT_EQ(rig->CurrentVirtualCamera(), shotCam);
    EXPECT_EQ(viewCam->priority, 0);
    EXPECT_EQ(shotCam->follow.get(), player->CameraPoint());
    EXPECT_TRUE(squares.activeSelf());
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(CannonTest, TheDelayedShotFiresOneSecondAfterOpeningAtTheBreakStrength) {
    AddPlayer({0, -67, 0});
    Frames(1);
    Break(4);
    panel->Open();
    const float opened = engine::Time::time();
    RunUntil([&] { return cannon->Shots() > 0; }, 3);
    EXPECT_NEAR(engine::Time::time() - opened, 1, 0.03f);
    EXPECT_FLOAT_EQ(cannon->LastStrength(), 0.68f);
    EXPECT_TRUE(Logged("Cannon strength 0.68"));
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(audio->LastPlayed(), game::AudioManager::SoundTypes::GunShot);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(meter->activeSelf());
    // Every part leaves at the shot velocity within the random 0.9..1.1.
    const Vector3 v = cannon->ShotVelocity(0.68f);
    for (auto* part : player->PartsManager()->Parts()) {
        float ratio = glm::length(part->RigigbodyVelocity()) / glm::length(v);
        EXPECT_GT(ratio, 0.85f);
        EXPECT_LT(ratio, 1.15f);
    }
}

TEST_F(CannonTest, ATapAndTheDelayedShotFireOnceInTotal) {
    AddPlayer({0, -67, 0});
    Frames(1);
    panel->Open();
    Frames(15);  // the pointer has swung a quarter of a second
    panel->Stop();
    EXPECT_EQ(cannon->Shots(), 1);
    EXPECT_NEAR(cannon->LastStrength(), 1 - std::fabs(panel->Value()), 1e-5f);
    RunUntil([] { return false; }, 2);
    panel->Stop();  // the meter is gone with the panel
    EXPECT_EQ(cannon->Shots(), 1);
}

TEST_F(CannonTest, PointerSwingsBetweenMinusOneAndOneAndTiltsByFortyTwoDegrees) {
    hub->Cannon = nullptr;  // the delayed shot finds no cannon and the panel stays up
    panel->Open();
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        highest = std::max(highest, panel->Value());
        float z = pointer->localEulerAngles().z;
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, panel->Value() * 42, 0.01f);
    }
    EXPECT_EQ(panel->Direction(), -1);  // turned at the top, half a second ago
    EXPECT_GE(highest, 1);
    EXPECT_LT(highest, 1.05f);  // not clamped: it overshoots by at most one frame
    EXPECT_NEAR(panel->Value(), 0, 0.05f);
    EXPECT_TRUE(Logged("no cannon to fire"));
}

TEST_F(CannonTest, WithNoPlayerTheShotIsLoggedAndThePanelStillCloses) {
    panel->Open();
    RunUntil([&] { return cannon->Shots() > 0; }, 2);
    EXPECT_TRUE(Logged("no player to fire"));
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace

namespace {

// The shot body still held (kinematic) long after the shot, as a cut-scene cut short can leave it:
// the dance and the finish panel still come, once the rest wait runs out.
using CannonRestTest = flowtest::FinishSequenceFixture;

TEST_F(CannonRestTest, AShotBodyThatNeverSettlesStillDancesAndFinishes) {
    game::Player& p = AddPlayer({0, -60, 20});
    Frames(2);
    p.ThrowFromCannon({0, 5, 5});
    Frames(1);
    p.DisableRagdoll();
    engine::Animator* animator = p.gameObject().GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(RunUntil([&] { return animator->GetInteger("state") >= 11; }, 12));
    EXPECT_TRUE(Logged("Player: still moving"));
    EXPECT_TRUE(Logged("the finish goes on"));
}

TEST(ShotFlightTime, UpOverTheTopAndDownPastTheStart) {
    struct Case {
        float up, height, gravity, seconds;
    };
    const Case cases[] = {
        {0, 0, 9.81f, 0},          // dropped where it lands
        {0, 4.905f, 9.81f, 1},     // a plain 1 s drop
        {9.81f, 0, 9.81f, 2},      // up and back to the start
        {47.5f, 25, 9.81f, 10.19f},  // a full shot from a muzzle 25 m over the finish
        {-5, -10, 9.81f, 0},       // never gets that high: no flight to wait for
        {10, 5, 0, 0},             // no gravity
    };
    for (const Case& c : cases)
        EXPECT_NEAR(game::Player::ShotFlightTime(c.up, c.height, c.gravity), c.seconds, 0.01f)
            << c.up << " m/s, " << c.height << " m";
}

// A full-strength shot is some 10 s in the air: the body lands, comes to rest, and only then
// dances; the rest wait must not run out while it is still flying.
TEST_F(CannonRestTest, AFullShotLandsAndRestsBeforeTheDance) {
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.transform().SetPosition({0, -72, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({400, 10, 400});
    game::Player& p = AddPlayer({0, -42, 0});
    p._finishPositionY = -67;
    Frames(2);
    p.SetJoystickEnable(false);  // as after the finish: nothing steers the shot body
    const float shot = engine::Time::time();
    p.ThrowFromCannon({0, 47.5f, 5});
    engine::Animator* animator = p.gameObject().GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    game::PartOfBody* pelvis = p.PartsManager()->Part(0);
    float restedAt = -1;
    EXPECT_TRUE(RunUntil(
        [&] {
            if (restedAt < 0 && !pelvis->IsKinematic() && glm::length(pelvis->RigigbodyVelocity()) <= 0.4f &&
                engine::Time::time() - shot > 1)
                restedAt = engine::Time::time();
            return animator->GetInteger("state") >= 11;
        },
        25));
    EXPECT_FALSE(Logged("Player: still moving"));
    EXPECT_GT(restedAt - shot, 9);  // it flew the whole shot
    EXPECT_GE(engine::Time::time() - restedAt, 0.95f);  // the win music's second after the rest
}

}  // namespace
