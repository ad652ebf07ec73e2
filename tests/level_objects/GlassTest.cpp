// A glass structure: its shell shatters once, its loose blocks are pushed at every touch.
#include "characters/CharacterTestSupport.h"
#include "content/course/CoursePrefabs.h"
#include "level_objects/BreakObstacle.h"
#include "level_objects/Glass.h"
#include "save/BodyPartIndex.h"

namespace {

TEST(GlassTest, EveryTouchPushesTheBlocksButTheShellShattersOnce) {
    chartest::Level level;
    // The part touches from below, so the blocks on top are blown up and away.
    game::Player& player = chartest::SpawnPlayer({0, -8, 0});
    engine::GameObject& structure = content::MakeGlassStructure({0, -5, 0}, {3, 0.2f, 3}, 4, 9);
    level.Frames(1);
    auto* glass = structure.GetComponent<game::Glass>();
    auto* shell = structure.GetComponent<game::BreakObstacle>();
    engine::GameObject& part = chartest::Parts(player)[game::kLeftFoot]->gameObject();

    glass->Collision(part);
    EXPECT_TRUE(shell->IsBreak());
    EXPECT_EQ(level.audio->PlayCount(), 4);  // one glass sound per block
    level.Frames(2);                          // the push acts at the next physics step
    for (auto& box : glass->_boxes) {
        EXPECT_FALSE(box->isKinematic());
        EXPECT_GT(glm::length(box->velocity()), 0.1f);
    }
    for (auto& box : glass->_boxes) box->SetVelocity(engine::Vector3(0));
    glass->Collision(part);
    EXPECT_EQ(level.audio->PlayCount(), 8);
    level.Frames(2);
    for (auto& box : glass->_boxes) EXPECT_GT(glm::length(box->velocity()), 0.1f);
    EXPECT_FALSE(shell->_firtsObject->activeSelf());
    EXPECT_TRUE(shell->_shardsParent->activeSelf());
}

TEST(GlassTest, ABodyFallingOnThePaneShattersIt) {
    chartest::Level level;
    engine::GameObject& structure = content::MakeGlassStructure({0, 0, 0}, {4, 0.2f, 4}, 2, 6);
    content::MakeGroundSlab({0, -10, 0}, {20, 1, 20});
    game::Player& player = chartest::SpawnPlayer({0, 6, 0});
    level.Frames(1);
    player.Push();
    auto* shell = structure.GetComponent<game::BreakObstacle>();
    level.RunUntil([&] { return shell->IsBreak(); }, 3);
    ASSERT_TRUE(shell->IsBreak());
    // The pane stops colliding and the body falls through to the ground below.
    level.RunUntil([&] { return chartest::Parts(player)[0]->transform().position().y < -5; }, 4);
    EXPECT_LT(chartest::Parts(player)[0]->transform().position().y, -5);
}

}  // namespace
