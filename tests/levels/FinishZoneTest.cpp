// The built finish zone and cannon: each strength of the cannon table lands on its own square,
// squares listen only once the cannon is loaded, and only the player's parts count.
#include "LevelTestSupport.h"

#include <cmath>

#include "content/levels/FinishZone.h"
#include "content/levels/MultiplierSquare.h"
#include "platform/physics/BoxCollider.h"

namespace {

class FinishZoneTest : public leveltest::LevelFixture {};

struct ShotCase {
    float strength;
    int multiply;  // 1: short of the first square
};

class CannonShotTest : public leveltest::LevelFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(CannonShotTest, EachStrengthOfTheTableReachesItsOwnSquare) {
    Build(Load("level1.json"));
    e->RunFrames(5);
    scene.player->SetJoystickEnable(false);  // as after the finish zone: it is not entered again
    scene.cannon->Charged();                 // the character sits in the muzzle, the squares listen
    scene.cannon->Fire(GetParam().strength);
    EXPECT_TRUE(e->RunUntil([&] { return ui->FinishPanelOpenings() > 0; }, 30));
    EXPECT_EQ(scene.finish->Multiply(), GetParam().multiply)
        << "came to rest at z " << scene.player->transform().position().z << " after " << scene.cannon->Shots() << " shots, last " << scene.cannon->LastStrength();
}

INSTANTIATE_TEST_SUITE_P(StrengthTable, CannonShotTest,
                         ::testing::Values(ShotCase{0.15f, 1}, ShotCase{0.35f, 2}, ShotCase{0.54f, 3},
                                           ShotCase{0.68f, 4}, ShotCase{0.82f, 5}, ShotCase{0.95f, 6}),
                         [](const auto& info) { return "strength" + std::to_string(std::lround(info.param.strength * 100)) + "_square" + std::to_string(info.param.multiply); });

TEST_F(FinishZoneTest, SquaresListenOnceTheCannonIsLoadedAndOnlyToThePlayer) {
    Build(Load("level1.json"));
    e->RunFrames(2);
    auto squares = engine::FindObjectsOfType<content::MultiplierSquare>(true);
    ASSERT_EQ(squares.size(), static_cast<std::size_t>(content::kSquareCount));
    EXPECT_FALSE(squares[0]->gameObject().activeInHierarchy());
    scene.cannon->Charged();
    EXPECT_TRUE(squares[0]->gameObject().activeInHierarchy());
    // A loose collider that is not the player's: nothing.
    engine::GameObject& crate = engine::GameObject::Create("Crate");
    auto& collider = crate.AddComponent<engine::BoxCollider>();
    squares[2]->OnTriggerEnter(collider);
    EXPECT_EQ(scene.finish->Multiply(), 1);
    auto parts = scene.player->PartsManager()->Parts();
    squares[2]->OnTriggerEnter(*parts[0]->GetComponent<engine::Collider>());
    EXPECT_EQ(scene.finish->Multiply(), 4);
}

TEST_F(FinishZoneTest, RingsAreCentredOnTheVerticalAxisAtTheFinishHeight) {
    Build(Load("level1.json"));
    EXPECT_EQ(scene.finish->transform().position(), engine::Vector3(0, -67, 0));
    EXPECT_EQ(scene.finish->_circleFlashings.size(), 3u);
    EXPECT_EQ(scene.finish->_squareFlashings.size(), static_cast<std::size_t>(content::kSquareCount));
    EXPECT_EQ(scene.finish->_particles.size(), static_cast<std::size_t>(content::kSquareCount));
    EXPECT_FLOAT_EQ(scene.player->_finishPositionY, -67);
}

}  // namespace
