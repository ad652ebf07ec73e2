// The crossbow hazard: its rate of fire, arrows that ride with the crossbow, and arrows that break
// every body part they cross, except on a player who has already finished.
#include <algorithm>
#include <vector>

#include "characters/CharacterTestSupport.h"
#include "combat/Arrow.h"
#include "combat/Crossbow.h"
#include "content/weapons/CrossbowPrefab.h"
#include "flow/FinishPoint.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"

namespace {

using chartest::Level;
using engine::Vector3;

// Arrows in flight (those waiting at the crossbow are switched off).
std::vector<game::Arrow*> Arrows() {
    std::vector<game::Arrow*> out;
    for (auto* a : engine::FindObjectsOfType<game::Arrow>())
        if (a->enabled()) out.push_back(a);
    return out;
}

// A crossbow at `at` that shoots along +x.
game::Crossbow& CrossbowAt(const Vector3& at, float rate = 1.5f, float speed = 5) {
    return *content::MakeCrossbow(at, {0, 90, 0}, rate, speed).GetComponent<game::Crossbow>();
}

}  // namespace

TEST(Crossbow, ShootsEveryPeriodAndItsArrowsRideWithItAndExpire) {
    Level level;
    game::Crossbow& bow = CrossbowAt({0, 10, 0});
    std::vector<float> shots;
    const float start = engine::Time::time();
    level.RunUntil(
        [&] {
            if (bow.ShotCount() > static_cast<int>(shots.size())) shots.push_back(engine::Time::time() - start);
            return shots.size() >= 3;
        },
        5);
    ASSERT_EQ(shots.size(), 3u);
    // Each wait ends on a frame, so every period runs up to a frame long.
    for (std::size_t i = 0; i < shots.size(); ++i) {
        float period = shots[i] - (i ? shots[i - 1] : 0);
        EXPECT_GE(period, 1 / 1.5f - 1e-3f) << "shot " << i;
        EXPECT_LE(period, 1 / 1.5f + 1 / 60.0f + 1e-3f) << "shot " << i;
    }

    // An arrow flies along the crossbow's forward axis at its speed, under the spawn point.
    ASSERT_FALSE(Arrows().empty());
    game::Arrow* arrow = Arrows().front();
    EXPECT_NEAR(arrow->Direction().x, 5, 1e-3f);
    EXPECT_NEAR(arrow->Direction().z, 0, 1e-3f);
    // Moving the crossbow carries its arrows in flight along.
    Vector3 before = arrow->transform().position();
    bow.transform().SetPosition({0, 13, 0});
    level.Frames(1);
    EXPECT_NEAR(arrow->transform().position().y, before.y + 3, 0.01f);
    // Each lives a second and a half.
    level.engine->RunFrames(100);
    EXPECT_LE(Arrows().size(), 2u);
}

TEST(Crossbow, AnArrowBreaksEveryPartItCrossesAndFliesOn) {
    Level level;
    game::Player& player = chartest::SpawnPlayer({1.5f, 0, 0});
    level.Frames(2);
    // Shot at chest height across the standing body: torso and both arms lie on the line.
    CrossbowAt({-1, 1.45f, 0}, 1.5f, 8);
    level.engine->RunFrames(70);
    EXPECT_GE(chartest::BrokenCount(player), 2);
    game::PartOfBody* torso = chartest::Parts(player)[7];
    EXPECT_TRUE(torso->IsSkeletion());
    for (auto* a : Arrows()) EXPECT_GT(a->transform().position().x, 1.9f);  // passed through
}

TEST(Crossbow, AnArrowLeavesAFinishedPlayerAsItIs) {
    Level level;
    game::Player& player = chartest::SpawnPlayer({1.5f, 0, 0});
    level.Frames(2);
    engine::GameObject& finish = engine::GameObject::Create("Finish");
    level.hub->FinishPoint = &finish.AddComponent<game::FinishPoint>();
    auto& trigger = finish.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    player.PartOnTriggerEnter(trigger);
    ASSERT_TRUE(player.IsFinish());
    CrossbowAt({-1, 1.45f, 0}, 1.5f, 8);
    level.engine->RunFrames(70);
    EXPECT_EQ(chartest::BrokenCount(player), 0);
}

TEST(Crossbow, ArrowsComeBackAfterTheirFlightAndBreakPartsAgainWhenShotOnceMore) {
    Level level;
    // Far from anyone until every arrow it made has flown at least once.
    game::Crossbow& bow = CrossbowAt({-1, 1.45f, 60}, 1.5f, 8);
    const int made = [&] {
        level.Frames(1);
        return bow.ArrowsMade();
    }();
    ASSERT_GT(made, 0);
    ASSERT_TRUE(level.RunUntil([&] { return bow.ShotCount() > made + 1; }, 10));
    EXPECT_EQ(bow.ArrowsMade(), made);
    EXPECT_LE(Arrows().size(), 3u);

    game::Player& player = chartest::SpawnPlayer({1.5f, 0, 0});
    level.Frames(2);
    bow.transform().SetPosition({-1, 1.45f, 0});
    const int shotsBefore = bow.ShotCount();
    level.engine->RunFrames(70);
    EXPECT_GT(bow.ShotCount(), shotsBefore);
    EXPECT_TRUE(chartest::Parts(player)[7]->IsSkeletion());
    for (auto* a : Arrows()) EXPECT_GT(a->transform().position().x, 1.9f);
    EXPECT_EQ(bow.ArrowsMade(), made);
}

TEST(Crossbow, ShootingFasterThanItsArrowsComeBackMakesMoreAndNeverTakesOneInFlight) {
    Level level;
    game::Crossbow& bow = CrossbowAt({0, 10, 0}, 40, 5);
    level.Frames(1);
    const int made = bow.ArrowsMade();
    // Within an arrow's life every shot is still in the air, each where its own flight took it.
    level.engine->RunFrames(80);
    ASSERT_GT(bow.ShotCount(), made);
    std::vector<game::Arrow*> flying = Arrows();
    EXPECT_EQ(static_cast<int>(flying.size()), bow.ShotCount());
    std::vector<float> xs;
    for (auto* a : flying) xs.push_back(a->transform().position().x);
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i] - xs[i - 1], 0.05f) << "arrows " << i - 1 << ", " << i;
    // Later shots reuse the arrows that came back.
    level.engine->RunFrames(120);
    const int grown = bow.ArrowsMade();
    EXPECT_LT(grown, bow.ShotCount());
    level.engine->RunFrames(60);
    EXPECT_EQ(bow.ArrowsMade(), grown);
}
