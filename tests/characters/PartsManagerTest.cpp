// The parts manager: dressing from several skin models, the random full skin of a dummy head,
// whole-body operations and the frame's largest damage.
#include <set>

#include "CharacterTestSupport.h"
#include "characters/BonesPositioner.h"
#include "characters/Enemy.h"
#include "content/characters/CharacterModels.h"
#include "save/BodyPartIndex.h"

namespace {

using chartest::Level;
using engine::Vector3;
using game::PartOfBody;
using game::PartsManager;
using game::SkinName;

// Skins of the pieces a character wears, read back from the piece names.
std::set<std::string> WornModels(PartsManager& m) {
    // A set drops repeats, so this tells which skins are worn but not how many models stand for
    // them; the tests check that number through InstateSkins().size().
    std::set<std::string> names;
    for (auto* model : m.InstateSkins()) names.insert(model->name());
    return names;
}

// `worn` holds one skin number for each body part, in part order, and `models` is how many
// distinct numbers it contains.
struct DressCase {
    const char* name;
    std::vector<int> worn;
    std::size_t models;
};

TEST(PartsManagerTest, OneModelPerDistinctSkinEachReducedToItsWornPieces) {
    // The last case wears skin 1 on parts 0 and 7, which are not neighbours, so grouping by runs
    // of equal values would give five models instead of four.
    const DressCase cases[] = {
        {"one skin", std::vector<int>(15, 3), 1},
        {"head apart", {2, 2, 2, 2, 2, 2, 2, 2, 5, 2, 2, 2, 2, 2, 2}, 2},
        {"four skins", {1, 4, 4, 4, 4, 4, 4, 1, 9, 6, 6, 6, 6, 6, 6}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        // The choice goes into the store before the spawn, and one frame runs before the manager
        // is read, so the player has dressed by then.
        chartest::Wear(*level.store, c.worn);
        game::Player& player = chartest::SpawnPlayer({0, 0, 0});
        level.Frames(1);
        PartsManager& m = *player.PartsManager();
        auto models = m.InstateSkins();
        ASSERT_EQ(models.size(), c.models);
        EXPECT_EQ(m.BonesPositioners().size(), c.models);
        std::size_t pieces = 0;
        // The sum shows that the models were cut down: "head apart" must keep 14 pieces in one
        // model and 1 in the other, and a piece left over in either would push it past 15.
        for (auto* model : models) pieces += model->GetComponentsInChildren<engine::SkinnedMeshRenderer>().size();
        EXPECT_EQ(pieces, 15u);
        // Every part wears the piece of its own skin and body part, and shows it.
        for (int i = 0; i < 15; ++i) {
            PartOfBody& part = *m.Part(i);
            ASSERT_TRUE(part.SkinnedRenderer) << i;
            const std::string expected = content::SkinPieceObjectName(static_cast<SkinName>(c.worn[i]), i);
            EXPECT_EQ(part.SkinnedRenderer->gameObject().name(), expected);
            EXPECT_TRUE(part.SkinnedRenderer->enabled());
            // Skeletons() runs parallel to the parts, so the same index must lead to the same
            // renderer from both sides.
            EXPECT_EQ(part.SkeletionskinnedRenderer.get(), m.Skeletons()[static_cast<std::size_t>(i)].get());
        }
    }
}

TEST(PartsManagerTest, ReDressSwapsTheModelsAndDressingBackReusesTheKeptOnes) {
    Level level;
    chartest::Wear(*level.store, std::vector<int>(15, 1));
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    PartsManager& m = *player.PartsManager();
    // A Ref turns false once its object is destroyed, so it can tell a model kept hidden from one
    // that is gone.
    engine::Ref<engine::GameObject> old(m.InstateSkins().front());
    for (auto* p : m.Parts()) p->SkinnedRenderer->SetEnabled(false);  // as when the armour flies off
    // Counting the enabled followers catches a model that was taken off while its bone follower is
    // still at work.
    auto enabledFollowers = [] {
        std::size_t n = 0;
        for (auto* f : engine::FindObjectsOfType<game::BonesPositioner>()) n += f->enabled() ? 1 : 0;
        return n;
    };
    // Nine parts are listed with two skins, 7 and 8; the third model expected below comes from the
    // six parts left out.
    chartest::Wear(*level.store, {7, 7, 7, 7, 7, 7, 7, 7, 8});
    player.UpdateSkin();
    level.Frames(1);
    EXPECT_EQ(WornModels(m), (std::set<std::string>{"DummyModel(Clone)", "HaggyWaggieModel(Clone)", "SwoleDogeModel(Clone)"}));
    EXPECT_EQ(enabledFollowers(), 3u);
    ASSERT_TRUE(old);  // taken off, kept hidden
    EXPECT_FALSE(old->activeSelf());
    // Back in the first skin: the same model, every piece shown again, nothing made.
    const std::size_t objects = engine::FindObjectsOfType<engine::Transform>(true).size();
    chartest::Wear(*level.store, std::vector<int>(15, 1));
    player.UpdateSkin();
    level.Frames(1);
    // Inactive objects are counted too, so a newly made model or a destroyed one changes the
    // number; the pointer comparison below rules out one replacing the other.
    EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>(true).size(), objects);
    ASSERT_EQ(m.InstateSkins().size(), 1u);
    EXPECT_EQ(m.InstateSkins().front(), old.get());
    EXPECT_TRUE(old->activeSelf());
    EXPECT_EQ(enabledFollowers(), 1u);
    for (int i = 0; i < 15; ++i) {
        PartOfBody& part = *m.Part(i);
        EXPECT_EQ(part.SkinnedRenderer->gameObject().name(), content::SkinPieceObjectName(SkinName::box, i)) << i;
        // The renderers were switched off by hand above, so putting the kept model back on must
        // also switch each of them on again.
        EXPECT_TRUE(part.SkinnedRenderer->isActiveAndEnabled()) << i;
    }
    EXPECT_EQ(old->GetComponentsInChildren<engine::SkinnedMeshRenderer>().size(), 15u);
}

TEST(PartsManagerTest, SkinModelsFollowTheRagdollBones) {
    Level level;
    game::Player& player = chartest::SpawnPlayer({0, 10, 0});
    level.Frames(1);
    // Nothing lies beneath the player, so the ragdoll falls freely for half a second and a skin
    // that stayed behind would be well away from its parts.
    player.Push();
    level.Frames(30);
    PartsManager& m = *player.PartsManager();
    for (int i = 0; i < 15; ++i) {
        engine::Transform* drawn = m.Part(i)->SkinnedRenderer->drawBone();
        EXPECT_NEAR(glm::distance(drawn->position(), m.Part(i)->transform().position()), 0, 1e-4f) << i;
    }
}

TEST(PartsManagerTest, DummyHeadWearsOneRandomFullSkin) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Level level;
        // Seeding after the level is built and before the spawn makes the enemy's draw start from
        // a known state; five seeds keep the result from resting on one lucky draw.
        engine::Random::Seed(seed);
        auto* enemy = content::SpawnEnemy({0, 0, 0}).GetComponent<game::Enemy>();
        level.Frames(1);
        PartsManager& m = *enemy->PartsManager();
        const SkinName s = m.CurrentSkin();
        EXPECT_NE(s, SkinName::dummy);
        for (int i = 0; i < 15; ++i) EXPECT_EQ(m._skin.At(i), s);
        EXPECT_EQ(m.InstateSkins().size(), 1u);
    }
}

TEST(PartsManagerTest, RealHeadKeepsTheConfiguredMix) {
    Level level;
    // The nine values hold three distinct skins, 0, 2 and 3, which is where the three models below
    // come from.
    game::SkinInfo mix = game::SkinInfo::FromSelectedParts({0, 0, 0, 0, 0, 0, 0, 2, 3});
    auto* enemy = content::SpawnEnemy({0, 0, 0}, mix).GetComponent<game::Enemy>();
    level.Frames(1);
    PartsManager& m = *enemy->PartsManager();
    EXPECT_EQ(m.CurrentSkin(), SkinName::bear);
    // Comparing the whole skin set shows that the random choice of the dummy head did not touch
    // this mix.
    EXPECT_EQ(m._skin, mix);
    EXPECT_EQ(m.InstateSkins().size(), 3u);
}

TEST(PartsManagerTest, PartDamageKeepsTheStrictlyLargest) {
    Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    PartsManager& m = *player.PartsManager();
    m.PartDamage(*m.Part(1), 10);
    // An equal damage must not displace the first part, so the comparison has to be "greater
    // than". No frame runs between the calls, so they compete for the same maximum.
    m.PartDamage(*m.Part(2), 10);
    EXPECT_EQ(m.MaxDamagePart.get(), m.Part(1));
    m.PartDamage(*m.Part(3), 10.5f);
    EXPECT_EQ(m.MaxDamagePart.get(), m.Part(3));
    EXPECT_FLOAT_EQ(m.MaxDamage, 10.5f);
}

// The velocities one physics step after a push of a flying player whose parts moved at `before`.
std::vector<Vector3> AfterPush(const Vector3& before, bool parachute) {
    // Each call builds a level of its own, so two runs differ only in the velocity passed in
    // `before`.
    Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    player.Push();
    PartsManager& m = *player.PartsManager();
    for (auto* p : m.Parts()) p->ChangeVelocity(before);
    if (parachute)
        m.Throw({0, -2, 0}, 10);
    else
        m.ExplosionForce({0, 0, -1}, 6, 0, 0);
    if (parachute) {
        EXPECT_EQ(level.particles->FallOnParachuteCount(), 1);
    }
    // Two frames leave room for the physics step in which the push takes effect; read straight
    // away, the velocities could still be the old ones.
    level.Frames(2);
    std::vector<Vector3> v;
    for (auto* p : m.Parts()) v.push_back(p->RigigbodyVelocity());
    return v;
}

TEST(PartsManagerTest, ThrowAndExplosionIgnoreThePreviousMotion) {
    for (bool parachute : {true, false}) {
        SCOPED_TRACE(parachute ? "parachute throw" : "explosion");
        // The two earlier motions differ by (11, -25, -1), about 27 m/s. A push that added to the
        // old velocity would carry that gap into the results, far over the tolerance of 0.001.
        auto a = AfterPush({3, -20, 1}, parachute);
        auto b = AfterPush({-8, 5, 2}, parachute);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(glm::distance(a[i], b[i]), 0, 1e-3f) << i;
        if (parachute) {
            EXPECT_GT(a[0].y, 5);  // blown up and away
        }
    }
}

TEST(PartsManagerTest, RagdollSwitchAndVisibility) {
    Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    PartsManager& m = *player.PartsManager();
    // The parts stay kinematic until the ragdoll is switched on, so physics does not move them
    // before that.
    for (auto* p : m.Parts()) EXPECT_TRUE(p->IsKinematic());
    m.EnableRagdoll();
    for (auto* p : m.Parts()) EXPECT_FALSE(p->IsKinematic());
    m.Hide();
    for (auto* p : m.Parts()) EXPECT_FALSE(p->SkinnedRenderer->enabled());
    m.Show();
    // With the head turned to bones, Hide and Show must bring back the bones and not the skin:
    // Show restores what each part was showing instead of enabling both renderers.
    m.Part(game::kHead)->Skeletion();
    m.Hide();
    EXPECT_FALSE(m.Part(game::kHead)->SkeletionskinnedRenderer->enabled());
    m.Show();
    EXPECT_TRUE(m.Part(game::kHead)->SkeletionskinnedRenderer->enabled());
    EXPECT_FALSE(m.Part(game::kHead)->SkinnedRenderer->enabled());
}

TEST(PartsManagerTest, SkeletonPiecesStartHidden) {
    Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    // The bones exist from the first frame, one renderer for each of the 15 parts, and only their
    // enabled flag keeps them out of sight.
    for (auto& s : player.PartsManager()->Skeletons()) EXPECT_FALSE(s->enabled());
    EXPECT_EQ(player.PartsManager()->Skeletons().size(), 15u);
}

}  // namespace
