// Clone portals: "x3" makes two clones dressed like the player that grow from nothing, steer with
// the player's stick and only break to look at; a portal works once, "x1" makes none.
#include "CharacterTestSupport.h"
#include "characters/ClonePortal.h"
#include "characters/PlayerClone.h"
#include "platform/physics/BoxCollider.h"
#include "save/BodyPartIndex.h"

namespace {

using engine::Vector3;

class ClonePortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        chartest::Wear(*level.store, {3, 3, 3, 3, 5, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3});
        player = &chartest::SpawnPlayer({0, 20, 0});
        level.hub->Player = player;
        level.Frames(1);
        player->Push();
        player->SetJoystickEnable(true);  // the level UI's hand-over
    }
    game::ClonePortal& Portal(int count) {
        engine::GameObject& o = engine::GameObject::Create("ClonePortal");
        auto& trigger = o.AddComponent<engine::BoxCollider>();
        trigger.SetIsTrigger(true);
        o.transform().SetPosition({30, 0, 0});
        auto& portal = o.AddComponent<game::ClonePortal>();
        portal._collider = &trigger;
        portal._clone = &content::PlayerCloneTemplate();
        portal._count = count;
        engine::GameObject& label = engine::GameObject::Create("Label", &o.transform());
        portal._text = &label.AddComponent<engine::TextMesh>();
        return portal;
    }
    // The one clone of an "x2" portal the player has flown through `frames` frames ago.
    game::PlayerClone* OneClone(int frames) {
        game::ClonePortal& portal = Portal(2);
        level.Frames(1);
        player->PartOnTriggerEnter(*portal._collider);
        level.Frames(frames);
        auto clones = Clones(portal);
        return clones.size() == 1 ? clones[0] : nullptr;
    }
    std::vector<game::PlayerClone*> Clones(game::ClonePortal& portal) {
        std::vector<game::PlayerClone*> out;
        for (engine::GameObject* c : portal.Clones()) out.push_back(c->GetComponent<game::PlayerClone>());
        return out;
    }

    chartest::Level level;
    game::Player* player = nullptr;
};

TEST_F(ClonePortalTest, X3MakesTwoClonesThatGrowDressedAndSteerWithThePlayer) {
    game::ClonePortal& portal = Portal(3);
    level.Frames(1);
    EXPECT_EQ(portal._text->text(), "x3");
    ASSERT_NE(portal._text->mesh(), nullptr);
    EXPECT_GT(portal._text->mesh()->triangleCount(), 0);

    const Vector3 before = player->transform().position();
    player->PartOnTriggerEnter(*portal._collider);
    EXPECT_TRUE(portal.IsUse());
    EXPECT_LT(glm::distance(player->transform().position(), before + Vector3(0.5f, 0, 0.5f)), 1e-4f);
    EXPECT_EQ(level.audio->LastPlayed(), game::AudioManager::SoundTypes::MultiplyCollision);
    auto clones = Clones(portal);
    ASSERT_EQ(clones.size(), 2u);
    for (auto* clone : clones) {
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetComponent<game::Player>(), nullptr);
        const Vector3 at = clone->transform().position();
        EXPECT_NEAR(at.x, before.x - 0.5f, 1e-4f);
        EXPECT_LE(std::abs(at.z - before.z), 0.5f);
    }
    // Growing from nothing to full size in 0.4 s; the camera still follows the player alone.
    level.Frames(3);
    EXPECT_LT(clones[0]->transform().localScale().x, 0.5f);
    level.Frames(30);
    for (auto* clone : clones) {
        EXPECT_FLOAT_EQ(clone->transform().localScale().x, 1);
        // Dressed in the player's pieces, as a ragdoll.
        for (int i = 0; i < 15; ++i) {
            auto* mine = clone->PartsManager()->Part(i)->SkinnedRenderer.get();
            auto* theirs = player->PartsManager()->Part(i)->SkinnedRenderer.get();
            ASSERT_TRUE(mine && theirs);
            EXPECT_EQ(mine->sharedMesh(), theirs->sharedMesh()) << "part " << i;
        }
        EXPECT_FALSE(clone->PartsManager()->Pelvis()->IsKinematic());
    }
    EXPECT_EQ(engine::FindWithTag("Player"), &player->gameObject());
    EXPECT_FLOAT_EQ(player->transform().localScale().x, 1);

    // The stick steers the clones as it steers the player (inverted).
    player->JoystickDirection = [] { return engine::Vector2(1, 0); };
    level.Frames(3);
    const float steered = player->PartsManager()->Pelvis()->RigigbodyVelocity().x;
    EXPECT_LT(steered, -1);
    for (auto* clone : clones) EXPECT_NEAR(clone->PartsManager()->Pelvis()->RigigbodyVelocity().x, steered, 0.6f);
    // Once the player's steering is off the stick moves them no more.
    player->SetJoystickEnable(false);
    player->JoystickDirection = [] { return engine::Vector2(-1, 0); };
    level.Frames(10);
    for (auto* clone : clones) EXPECT_LT(clone->PartsManager()->Pelvis()->RigigbodyVelocity().x, 1);
}

TEST_F(ClonePortalTest, AClonesBreaksNeitherCountNorSlowTheGameAndItCollectsNothing) {
    game::PlayerClone* clone = OneClone(30);
    ASSERT_NE(clone, nullptr);
    game::PartOfBody& head = *clone->PartsManager()->Part(game::kHead);
    head.Skeletion();
    EXPECT_TRUE(head.IsSkeletion());
    EXPECT_EQ(level.body->Count(), 15);
    level.Frames(1);
    EXPECT_FALSE(level.hub->IsSlowMotionRunning());
    // A second portal touched by a clone part does nothing.
    game::ClonePortal& other = Portal(3);
    level.Frames(1);
    head.OnTriggerEnter(*other._collider);
    EXPECT_FALSE(other.IsUse());
}

TEST_F(ClonePortalTest, APortalWorksOnceAndX1OnlyShiftsAndRegrowsThePlayer) {
    game::ClonePortal& one = Portal(1);
    level.Frames(1);
    const Vector3 before = player->transform().position();
    player->PartOnTriggerEnter(*one._collider);
    EXPECT_TRUE(Clones(one).empty());
    EXPECT_LT(glm::distance(player->transform().position(), before + Vector3(0.5f, 0, 0.5f)), 1e-4f);
    level.Frames(1);
    EXPECT_LT(player->transform().localScale().x, 1);
    level.Frames(30);
    EXPECT_FLOAT_EQ(player->transform().localScale().x, 1);

    game::ClonePortal& three = Portal(3);
    level.Frames(1);
    engine::Ref<engine::Collider> trigger = three._collider;
    engine::Collider& collider = *trigger;
    player->PartOnTriggerEnter(collider);
    player->PartOnTriggerEnter(collider);
    level.Frames(1);
    EXPECT_EQ(Clones(three).size(), 2u);
    EXPECT_FALSE(trigger);  // the trigger is gone: no later entry
}

TEST_F(ClonePortalTest, ClonesOutliveADeadPlayerWhoMakesNoMoreAndLeaveOnlyWhenLostBelowTheFinish) {
    engine::Ref<game::PlayerClone> clone(OneClone(2));
    ASSERT_TRUE(clone);
    player->Die();
    level.Frames(30);
    EXPECT_TRUE(clone);  // still falling with the dead player
    // Fallen off the course, far below the finish floor, it is removed.
    clone->transform().SetPosition({0, player->_finishPositionY - game::PlayerClone::kLostBelowFinish - 20, 0});
    level.Frames(3);
    EXPECT_FALSE(clone);
    game::ClonePortal& late = Portal(3);
    level.Frames(1);
    player->PartOnTriggerEnter(*late._collider);
    EXPECT_FALSE(late.IsUse());
}

}  // namespace
