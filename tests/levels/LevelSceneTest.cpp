// A level scene built from its file: the objects found by name, the hub's references, the
// settings written into the prefabs, a bad file building nothing, and the camera rig's priorities
// at the launch, in flight and at the finish.
#include "LevelTestSupport.h"

#include "characters/Enemy.h"
#include "characters/Parts.h"
#include "flow/CameraFollow.h"
#include "level_objects/SawRing.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/engine/SceneManager.h"

namespace {

class LevelSceneTest : public leveltest::LevelFixture {
protected:
    engine::VirtualCamera* Driver() {
        engine::GameObject* main = engine::FindWithTag("MainCamera");
        auto* brain = main ? main->GetComponent<engine::CameraBrain>() : nullptr;
        return brain ? brain->activeVirtualCamera() : nullptr;
    }
};

TEST_F(LevelSceneTest, ALoadedLevelHasTheNamedObjectsAndTheHubKnowsItsPieces) {
    Build(Load("level3.json"), 3);
    for (const char* name : {"spawn_point_player", "spawn_point_enemy_1", "spawn_point_enemy_2", "VirtualCameraPlayer",
                             "VirtualCameraStart", "VirtualCameraStartBack", "VirtualCameraStartCenter",
                             "BreakShowerManager", "tablo", "defaultPushPoint", "LaunchPlatform", "Finish", "Cannon", "UI"})
        EXPECT_NE(engine::Find(name), nullptr) << name;
    EXPECT_EQ(engine::Find("spawn_point_enemy_3"), nullptr);
    game::General& hub = *scene.hub;
    EXPECT_FALSE(hub.GameSettings.AutoPush);
    EXPECT_EQ(hub.Player.get(), scene.player);
    ASSERT_EQ(hub.Enemies.size(), 2u);
    EXPECT_EQ(hub.FinishPoint.get(), scene.finish);
    EXPECT_EQ(hub.Cannon.get(), scene.cannon);
    ASSERT_TRUE(hub.PartsAnimation);
    EXPECT_EQ(hub.PartsAnimation->ContainedParts().size(), 15u);
    EXPECT_EQ(hub.Camera.get(), scene.camera);
    EXPECT_TRUE(scene.camera->CanvasCam);
    EXPECT_EQ(scene.course->transform().childCount(), static_cast<int>(Load("level3.json").course.size()));
    // The saw rings' speed was set through their settings.
    for (auto* saw : engine::FindObjectsOfType<game::SawRing>()) EXPECT_FLOAT_EQ(saw->_rotationSpeed, 900);
    // The UI puts everyone on their spawn points on its first frame.
    e->RunFrames(2);
    EXPECT_NEAR(glm::length(scene.enemies[1]->transform().position() - engine::Vector3(4.5f, 500, -5)), 0, 1e-3f);
}

TEST_F(LevelSceneTest, ABadOrMissingFileBuildsNothingAndSaysWhy) {
    const std::string dir2 = dir + "/levels";
    std::filesystem::create_directories(dir2);
    std::ofstream(dir2 + "/level4.json") << R"({"GameSettings": {"AutoPush": "yes"}})";
    content::SetLevelDirectory(dir2);
    const std::size_t before = e->objectCount();
    struct Case {
        int level;
        std::string error;
    } cases[] = {
        {4, dir2 + "/level4.json: GameSettings.AutoPush: expected true or false"},
        // No file of its own: refused, never another level's layout.
        {5, dir2 + "/level5.json: expected a readable level file (it cannot be opened)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(content::BuildLevelScene(c.level, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(Logged("Level " + std::to_string(c.level) + " not built: " + error));
        EXPECT_EQ(e->objectCount(), before);
    }
}

TEST_F(LevelSceneTest, TheShippedLevelsBuildThroughTheirLevelNumbers) {
    std::string error;
    EXPECT_TRUE(content::BuildLevelScene(2, &error)) << error;
    ASSERT_NE(game::General::Instance.get(), nullptr);
    EXPECT_TRUE(game::General::Instance->GameSettings.AutoPush);
}

TEST_F(LevelSceneTest, TheRigHandsTheCameraOverAtLaunchInFlightAndAtTheFinish) {
    Build(Load("level2.json"), 2);
    e->RunFrames(3);
    // Before the launch the start camera drives.
    EXPECT_EQ(Driver(), scene.startCamera);
    // The launch sequence raises the back camera above it.
    scene.startBackCamera->SetPriority(2);
    e->RunFrames(1);
    EXPECT_EQ(Driver(), scene.startBackCamera);
    // The hand-over lowers it again and follows the player.
    scene.startBackCamera->SetPriority(0);
    Launch();
    e->RunFrames(1);
    EXPECT_EQ(Driver(), scene.playerCamera);
    EXPECT_EQ(scene.playerCamera->priority, 1);
    // At the finish the cannon's view camera takes over, then its shot camera.
    scene.cannon->StartCharge();
    e->RunFrames(1);
    EXPECT_EQ(Driver(), scene.cannonViewCamera);
    EXPECT_EQ(scene.playerCamera->priority, 0);
    scene.player->SetJoystickEnable(false);
    scene.cannon->Charged();
    e->RunFrames(1);
    EXPECT_EQ(Driver(), scene.cannonShotCamera);
    EXPECT_EQ(scene.cannonViewCamera->priority, 0);
    EXPECT_EQ(scene.cannonShotCamera->follow.get(), scene.player->CameraPoint());
}

}  // namespace
