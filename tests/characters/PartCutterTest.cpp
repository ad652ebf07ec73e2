// A blade's cutter cuts marked parts as they leave it, with their connected parts.
#include "CharacterTestSupport.h"
#include "characters/CuttablePart.h"
#include "characters/Enemy.h"
#include "characters/PartCutter.h"
#include "platform/render/ParticleSystem.h"
#include "save/BodyPartIndex.h"

namespace {

using game::CuttablePart;

// The enemy supplies the parts to cut, while the blade hangs under the player. Trigger exits are
// fed to the cutter by hand, so no test depends on the blade really passing through a body.
class PartCutterTest : public ::testing::Test {
protected:
    void SetUp() override {
        enemy = content::SpawnEnemy({0, 0, 0}).GetComponent<game::Enemy>();
        player = &chartest::SpawnPlayer({5, 0, 0});
        level.Frames(1);
        engine::GameObject& blade = engine::GameObject::Create("Blade", &player->transform());
        cutter = &blade.AddComponent<game::PartCutter>();
        // The effect is a template that does not start by itself, so a playing particle system
        // found under the player is one the cutter started.
        engine::GameObject& fx = engine::Engine::Current().CreateTemplate("CutEffect");
        auto& p = fx.AddComponent<engine::ParticleSystem>();
        p.playOnAwake = false;
        cutter->_hitEffect = &p;
    }
    game::PartOfBody& Part(int i) { return *chartest::Parts(*enemy)[static_cast<std::size_t>(i)]; }
    engine::Collider& ColliderOf(int i) { return *Part(i).GetComponent<engine::Collider>(); }
    // The search covers the player's whole hierarchy, which includes the blade. Inactive or
    // stopped copies are found too and have to be filtered out, because the cutter keeps its
    // copies for reuse.
    int Effects() {  // playing ones
        int n = 0;
        for (auto* p : player->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
            n += p->gameObject().activeInHierarchy() && p->isPlaying();
        return n;
    }

    chartest::Level level;
    game::Enemy* enemy = nullptr;
    game::Player* player = nullptr;
    game::PartCutter* cutter = nullptr;
};

// The list of connected parts holds a null on purpose: it must be skipped. Two parts come off in
// this one exit, yet only one effect plays.
TEST_F(PartCutterTest, AMarkedPartIsCutWithItsConnectedPartsOnce) {
    auto& marker = Part(game::kHead).gameObject().AddComponent<CuttablePart>();
    Part(game::kLeftHand).gameObject().AddComponent<CuttablePart>();
    marker.SetConnectedParts({&Part(game::kLeftHand).gameObject(), nullptr});
    cutter->OnTriggerExit(ColliderOf(game::kHead));
    EXPECT_TRUE(Part(game::kHead).IsCut());
    EXPECT_TRUE(Part(game::kLeftHand).IsCut());
    EXPECT_FALSE(Part(game::kTorso).IsCut());
    EXPECT_EQ(Effects(), 1);
    // The markers are looked up a frame later, which leaves room for a removal that is not
    // immediate.
    level.Frames(1);
    EXPECT_EQ(CuttablePart::On(Part(game::kHead).gameObject()), nullptr);
    EXPECT_EQ(CuttablePart::On(Part(game::kLeftHand).gameObject()), nullptr);
    // Leaving again: no marker, nothing happens.
    cutter->OnTriggerExit(ColliderOf(game::kHead));
    EXPECT_EQ(Effects(), 1);
}

// Two unmarked cases: a head of the player who carries the blade, and a torso of the enemy.
TEST_F(PartCutterTest, UnmarkedCollidersCauseNothing) {
    cutter->OnTriggerExit(*chartest::Parts(*player)[game::kHead]->GetComponent<engine::Collider>());
    cutter->OnTriggerExit(ColliderOf(game::kTorso));
    EXPECT_FALSE(Part(game::kTorso).IsCut());
    EXPECT_EQ(Effects(), 0);
}

TEST_F(PartCutterTest, AnAlreadyCutPartLosesItsMarkerAndShowsTheHit) {
    Part(game::kRightArm).gameObject().AddComponent<CuttablePart>();
    // The chain of arm, forearm and hand throws three pieces of armour before the blade arrives,
    // so the part is already cut when the trigger exit comes.
    EXPECT_EQ(Part(game::kRightArm).CutCurrentPart().size(), 3u);
    // Taken before the exit, so that a second throw of the same pieces would show up as a higher
    // count.
    const int flying = level.armour->inUse();
    EXPECT_EQ(flying, 3);
    cutter->OnTriggerExit(ColliderOf(game::kRightArm));
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(level.armour->inUse(), flying);  // no more armour
    level.Frames(1);
    EXPECT_EQ(CuttablePart::On(Part(game::kRightArm).gameObject()), nullptr);
}

// Every cut plays the effect, but a blade makes its few copies once: a long fight piles up nothing.
TEST_F(PartCutterTest, ManyCutsReuseTheBladesFewEffectCopies) {
    // Counted before the first cut, so the copies made by the cutter are included in the later
    // difference.
    const int objects = static_cast<int>(engine::Engine::Current().objectCount());
    for (int i = 0; i < 8; ++i) {
        // A cut removes the marker, so each round needs a new one. From the second round on the
        // head is already cut, and the effect must still play.
        Part(game::kHead).gameObject().AddComponent<CuttablePart>();
        cutter->OnTriggerExit(ColliderOf(game::kHead));
        EXPECT_GE(Effects(), 1);
        level.Frames(1);
    }
    EXPECT_EQ(cutter->EffectCopies(), game::PartCutter::kEffectCopies);
    EXPECT_LE(Effects(), game::PartCutter::kEffectCopies);
    EXPECT_EQ(static_cast<int>(engine::Engine::Current().objectCount()), objects + game::PartCutter::kEffectCopies);
    engine::Destroy(cutter->gameObject());
    level.Frames(2);
    // One below the starting count: the blade itself was counted at the start, and the copies made
    // since then must go with it.
    EXPECT_EQ(static_cast<int>(engine::Engine::Current().objectCount()), objects - 1);  // the blade and its copies
}

}  // namespace
