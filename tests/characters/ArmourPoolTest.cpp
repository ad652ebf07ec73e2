// The level's armour pool: pieces made on its first frame fly again and again without play making
// any object; a dry pool takes back the piece thrown longest ago; a scene change leaves no piece or
// pool behind, and the next scene's pool works afresh.
#include <set>

#include "CharacterTestSupport.h"
#include "characters/ArmourPiece.h"
#include "characters/PartsManager.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"

namespace {

using game::ArmourPiece;
using game::ArmourPool;

std::size_t Pieces() { return engine::FindObjectsOfType<ArmourPiece>(true).size(); }
std::size_t Bodies() { return engine::FindObjectsOfType<engine::Rigidbody>(true).size(); }

engine::MeshPtr MeshOf(engine::GameObject& piece) {
    return piece.GetComponentInChildren<engine::MeshFilter>(true)->mesh;
}

TEST(ArmourPoolTest, PiecesFlyAgainAndAgainWithoutPlayMakingObjects) {
    chartest::Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    // Fifteen for the one character there, and two characters' worth for those coming later.
    ASSERT_EQ(level.armour->size(), 45);
    const std::size_t pieces = Pieces(), bodies = Bodies();
    EXPECT_EQ(pieces, 45u);
    player.Push();
    std::set<engine::GameObject*> used;
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        for (game::PartOfBody* part : chartest::Parts(player)) {
            engine::MeshPtr mesh = part->SkinnedRenderer->sharedMesh();
            engine::GameObject* piece = part->FlyCurrentPartArmour();
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(MeshOf(*piece), mesh);
            EXPECT_TRUE(piece->GetComponent<ArmourPiece>()->Flying());
            used.insert(piece);
        }
        EXPECT_EQ(level.armour->inUse(), 15);
        level.Frames(40);
        EXPECT_EQ(level.armour->inUse(), 0);
        for (game::PartOfBody* part : chartest::Parts(player)) part->ResetPart();
        player.PartsManager()->UpdateSkin();
        EXPECT_EQ(Pieces(), pieces);
        EXPECT_EQ(Bodies(), bodies);
    }
    EXPECT_FALSE(level.armour->ranDry());
    for (engine::GameObject* piece : used) EXPECT_EQ(piece->transform().parent(), &level.armour->transform());
}

TEST(ArmourPoolTest, ADryPoolTakesBackThePieceThrownLongestAgo) {
    chartest::Level level;
    level.Frames(1);  // no character on the pool's first frame: it holds nothing
    EXPECT_EQ(level.armour->size(), 0);
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    level.armour->Fill(player.PartsManager()->ArmorParent()->gameObject(), 2);
    ASSERT_EQ(level.armour->size(), 2);
    player.Push();

    auto parts = chartest::Parts(player);
    engine::GameObject* head = parts[game::kHead]->FlyCurrentPartArmour();
    level.Frames(5);
    engine::GameObject* torso = parts[game::kTorso]->FlyCurrentPartArmour();
    const float headScale = head->transform().localScale().x;
    // Both out: the head's piece, thrown first, leaves its flight and becomes the foot's.
    game::PartOfBody& foot = *parts[game::kLeftFoot];
    engine::MeshPtr footMesh = foot.SkinnedRenderer->sharedMesh();
    engine::GameObject* third = foot.FlyCurrentPartArmour();
    EXPECT_EQ(third, head);
    EXPECT_NE(third, torso);
    EXPECT_TRUE(level.armour->ranDry());
    EXPECT_EQ(MeshOf(*third), footMesh);
    EXPECT_GT(third->transform().localScale().x, headScale);  // its shrink starts again
    EXPECT_NEAR(glm::distance(third->transform().position(), foot.SkeletionskinnedRenderer->bounds().center), 0, 1e-4f);
    EXPECT_EQ(level.armour->inUse(), 2);
    level.Frames(40);
    EXPECT_EQ(level.armour->inUse(), 0);
    EXPECT_EQ(Pieces(), 2u);
}

TEST(ArmourPoolTest, ASceneChangeInFlightLeavesNothingBehind) {
    chartest::Level level;
    auto build = [] {
        engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
        engine::GameObject::Create("ArmourPool").AddComponent<ArmourPool>();
        chartest::SpawnPlayer({0, 0, 0});
    };
    level.engine->SetBuildList({{"Level", build}, {"Empty", [] {}}});
    level.engine->LoadSceneNow(0);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        level.Frames(1);
        ArmourPool* pool = ArmourPool::Instance.get();
        ASSERT_NE(pool, nullptr);
        ASSERT_GT(pool->size(), 0);
        auto* player = engine::FindObjectOfType<game::Player>();
        ASSERT_NE(player, nullptr);
        player->PartsManager()->Skeletion();  // every part at once
        EXPECT_EQ(pool->inUse(), 15);
        level.Frames(5);
        // Away while the pieces fly.
        engine::SceneManager::LoadScene(1);
        level.Frames(2);
        EXPECT_EQ(ArmourPool::Instance.get(), nullptr);
        EXPECT_EQ(Pieces(), 0u);
        level.Frames(40);  // what would have ended the flights finds nothing to touch
        engine::SceneManager::LoadScene(0);
        level.Frames(1);
    }
}

}  // namespace
