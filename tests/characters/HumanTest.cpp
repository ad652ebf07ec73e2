// The character base: the one-second fall flag, freezing, steering and the ragdoll switch.
#include "CharacterTestSupport.h"
#include "characters/ParentConnector.h"
#include "platform/engine/Time.h"
#include "platform/render/Animator.h"
#include "save/BodyPartIndex.h"

namespace {

using chartest::Level;
using engine::Vector3;

class HumanTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &chartest::SpawnPlayer({0, 50, 0});
        level.Frames(1);
    }
    std::vector<game::PartOfBody*> Parts() { return chartest::Parts(*player); }

    Level level;
    game::Player* player = nullptr;
};

TEST_F(HumanTest, StartsAnimatedAndPushBecomesARagdoll) {
    EXPECT_TRUE(player->Animator()->enabled());
    EXPECT_FALSE(player->GetComponent<game::ParentConnector>()->enabled());
    EXPECT_EQ(player->CurrentRigidbodyToMove(), Parts()[0]->Rigidbody());
    EXPECT_FLOAT_EQ(player->CurrentMaxFallSpeed(), 20);
    player->Push();
    EXPECT_FALSE(player->Animator()->enabled());
    EXPECT_TRUE(player->GetComponent<game::ParentConnector>()->enabled());
    for (auto* p : Parts()) EXPECT_FALSE(p->IsKinematic());
    // The root is dragged along with the falling pelvis.
    const Vector3 offset = Parts()[0]->transform().position() - player->transform().position();
    level.Frames(60);
    EXPECT_LT(player->transform().position().y, 47);
    // It follows a step behind: the root moves before the step, the pelvis during it.
    const float lag = glm::length(Parts()[0]->RigigbodyVelocity()) * engine::Time::fixedDeltaTime();
    EXPECT_NEAR(glm::distance(Parts()[0]->transform().position() - player->transform().position(), offset), lag, 0.02f);
}

TEST_F(HumanTest, FallFlagLastsOneSecondAfterTheLastSetting) {
    player->SetIsFall(true);
    level.RunUntil([] { return engine::Time::time() >= 0.6f; }, 2);
    player->SetIsFall(true);
    const float second = engine::Time::time();
    level.RunUntil([&] { return engine::Time::time() >= second + 0.95f; }, 2);
    EXPECT_TRUE(player->IsFall());
    level.RunUntil([&] { return engine::Time::time() >= second + 1.05f; }, 2);
    EXPECT_FALSE(player->IsFall());
}

TEST_F(HumanTest, ClearingTheFallFlagOnlyClearsIt) {
    player->SetIsFall(true);
    player->SetIsFall(false);
    EXPECT_FALSE(player->IsFall());
    player->SetIsFall(true);
    EXPECT_TRUE(player->IsFall());
}

TEST_F(HumanTest, FreezingTwiceKeepsTheFirstVelocities) {
    player->Push();
    auto parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->ChangeVelocity({float(i), -5, 1});
    player->FreezeCharacter();
    for (auto* p : parts) EXPECT_TRUE(p->IsKinematic());
    for (auto* p : parts) p->ChangeVelocity({0, 9, 0});
    player->FreezeCharacter();  // already frozen: nothing is saved again
    player->UnfreezeCharacter();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i]->IsKinematic());
        EXPECT_EQ(parts[i]->RigigbodyVelocity(), Vector3(float(i), -5, 1)) << i;
    }
    // The root's own body takes the pelvis's saved velocity.
    EXPECT_EQ(player->_mainRigidbody->velocity(), Vector3(0, -5, 1));
    EXPECT_TRUE(player->JoystickEnable());
}

TEST_F(HumanTest, UnfreezingWithoutAFreezeDoesNothing) {
    player->Push();
    player->SetJoystickEnable(false);
    Parts()[3]->ChangeVelocity({1, 2, 3});
    player->UnfreezeCharacter();
    EXPECT_EQ(Parts()[3]->RigigbodyVelocity(), Vector3(1, 2, 3));
    // The player's flag follows the call even when the base does nothing.
    EXPECT_TRUE(player->JoystickEnable());
}

TEST_F(HumanTest, SteeringCutsOnlyAFasterFall) {
    player->Push();
    engine::Rigidbody* pelvis = Parts()[0]->Rigidbody();
    player->JoystickDirection = [] { return engine::Vector2(1, -0.5f); };
    pelvis->SetVelocity({0, -7, 0});
    player->FixedUpdate();
    // The stick is inverted on both axes.
    EXPECT_EQ(pelvis->velocity(), Vector3(-4, -7, 2));
    pelvis->SetVelocity({0, -35, 0});
    player->FixedUpdate();
    EXPECT_EQ(pelvis->velocity(), Vector3(-4, -20, 2));
    player->SetStraightDirection();
    pelvis->SetVelocity({0, -3, 0});
    player->FixedUpdate();
    EXPECT_EQ(pelvis->velocity().y, -20);  // a straight drop falls at the limit
}

TEST_F(HumanTest, CutPartByIndex) {
    player->Push();
    player->CutPart(game::kHead, Parts()[game::kHead]->transform().position());
    EXPECT_TRUE(Parts()[game::kHead]->IsCut());
    player->CutPart(99, Vector3(0));  // no such part: nothing
}

}  // namespace
