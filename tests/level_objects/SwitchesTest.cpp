// The activation switches: the inactiver's vertical window round the camera, a drop surface that
// sends the player straight down, and the bounds copy.
#include "characters/CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "content/course/CoursePrefabs.h"
#include "flow/CameraFollow.h"
#include "level_objects/BoundsShower.h"
#include "level_objects/Inactiver.h"
#include "level_objects/JoystickDisablingOnPosition.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"

namespace {

using engine::Vector3;

// Gives an object a visible box with sides of 1. The bounds test relies on that size when it
// expects half extents of 0.5.
engine::MeshRenderer& Shown(engine::GameObject& o) {
    o.AddComponent<engine::MeshFilter>().mesh = engine::MeshBuilder().Add(engine::MeshBuilder::Box(Vector3(1))).BuildShared();
    return o.AddComponent<engine::MeshRenderer>();
}

TEST(InactiverTest, APieceIsShownFromTheCamerasHeightDownTo105BelowIt) {
    chartest::Level level;
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    // The camera is handed over through the hub, so moving this object's transform is what shifts
    // the window in the cases below.
    level.hub->Camera = &cam.AddComponent<game::CameraFollow>();
    level.hub->Camera->SetEnabled(false);  // the test moves the camera itself
    engine::GameObject& piece = engine::GameObject::Create("Piece");
    piece.transform().SetPosition({0, 100, 0});
    engine::MeshRenderer& own = Shown(piece);
    engine::GameObject& child = engine::GameObject::Create("Child", &piece.transform());
    engine::MeshRenderer& below = Shown(child);
    engine::GameObject& marker = engine::GameObject::Create("HiddenMarker", &piece.transform());
    engine::MeshRenderer& hidden = Shown(marker);
    // Switched off before the inactiver is added, so it is already hidden when the component first
    // sees the hierarchy. The later cases that show the piece again would reveal it if all
    // renderers were simply switched on.
    hidden.SetEnabled(false);
    auto& inactiver = piece.AddComponent<game::Inactiver>();

    struct Case {
        float cameraY;
        bool active;
    };
    // The camera level with the piece, 105 above it, just past both edges, far away, and back.
    for (const Case& c : {Case{100, true}, Case{150, true}, Case{205, true}, Case{205.01f, false}, Case{400, false},
                          Case{99.99f, false}, Case{-50, false}, Case{120, true}}) {
        // The piece sits at y 100 and is shown while the camera's height minus 100 lies from 0 to
        // 105, both ends included. At 205 the difference is exactly 105 and it shows; at 205.01
        // and at 99.99 it does not.
        cam.transform().SetPosition({0, c.cameraY, 0});
        level.Frames(1);
        EXPECT_EQ(inactiver.IsActive(), c.active) << "camera at " << c.cameraY;
        EXPECT_EQ(own.enabled(), c.active) << "camera at " << c.cameraY;
        EXPECT_EQ(below.enabled(), c.active) << "camera at " << c.cameraY;
        EXPECT_FALSE(hidden.enabled()) << "a renderer hidden on purpose stays hidden";
    }

    // Switching children instead: the direct children go inactive, the piece itself keeps watching.
    inactiver.IsRendering = false;
    // The loop ended with the piece shown, so the child starts active. At 50 the camera is below
    // the piece and outside the window; at 160 it is 60 above and inside again.
    cam.transform().SetPosition({0, 50, 0});
    level.Frames(1);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_TRUE(piece.activeSelf());
    cam.transform().SetPosition({0, 160, 0});
    level.Frames(1);
    EXPECT_TRUE(child.activeSelf());
}

TEST(JoystickDisablingTest, ATouchSendsThePlayerStraightDownAndAnEnemyPassesUnchanged) {
    chartest::Level level;
    // The slab is 1 thick and centred at -0.5, which puts its upper face at height 0.
    engine::GameObject& surface = content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
    auto& drop = surface.AddComponent<game::JoystickDisablingOnPosition>();
    game::Enemy& enemy = *content::SpawnEnemy({0, 1, 0}).GetComponent<game::Enemy>();
    level.Frames(1);
    enemy.Push();
    // At 60 frames a second this is one and a half seconds, time for the enemy to come down from
    // height 1. The player is spawned only afterwards, so a drop counted here could only come from
    // the enemy.
    level.Frames(90);
    EXPECT_EQ(drop.DropCount(), 0);
    EXPECT_FALSE(enemy.IsStraight());

    game::Player& player = chartest::SpawnPlayer({5, 3, 5});
    level.Frames(1);
    player.Push();
    level.RunUntil([&] { return player.IsStraight(); }, 3);
    EXPECT_TRUE(player.IsStraight());
    // The count was still 0 after the enemy's visit, so this one drop belongs to the player.
    EXPECT_EQ(drop.DropCount(), 1);
}

TEST(BoundsShowerTest, KeepsTheRenderersWorldBounds) {
    chartest::Level level(false);
    engine::GameObject& o = engine::GameObject::Create("Box");
    Shown(o);
    auto& shower = o.AddComponent<game::BoundsShower>();
    // The object moves after the component was added, so bounds copied at that moment would still
    // be centred on the origin and fail the check.
    o.transform().SetPosition({3, 4, 5});
    level.Frames(1);
    EXPECT_LT(glm::distance(shower.CurrentBounds().center, Vector3(3, 4, 5)), 1e-4f);
    EXPECT_LT(glm::distance(shower.CurrentBounds().extents, Vector3(0.5f)), 1e-4f);
}

}  // namespace
