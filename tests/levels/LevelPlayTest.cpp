// Each shipped level played through as a player would: launched, steered to the finish's centre,
// gathered into the cannon and shot onto the squares, until the finish panel opens.
#include "LevelTestSupport.h"

#include <cmath>

namespace {

struct PlayCase {
    const char* file;
};

class LevelPlayTest : public leveltest::LevelFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(LevelPlayTest, TheCourseLeadsFromTheLaunchToTheFinishPanel) {
    // Built as a later level: level 1's tutorial would hold the game for a tap.
    const bool bonus = std::string(GetParam().file) == "bonus1.json";
    // Likewise the bonus level's own tutorial (it has tests of its own).
    if (bonus) engine::PreferenceStore::SetInt("IsBonusTutorialShown", 1);
    Build(Load(GetParam().file), 2, bonus);
    e->RunFrames(10);
    Launch();
    SteerToCentre();
    const bool finished = e->RunUntil([&] { return scene.player->IsFinish(); }, 90);
    const float arrival = engine::Time::time();
    ASSERT_TRUE(finished) << "stuck at " << scene.player->transform().position().x << ", "
                          << scene.player->transform().position().y << ", " << scene.player->transform().position().z;
    const bool panel = e->RunUntil([&] { return ui->FinishPanelOpenings() > 0; }, 40);
    const engine::Vector3 rest = scene.player->transform().position();
    std::printf("%s: finish at %.1f s, panel at %.1f s, breaks %d, ring x%d, square x%d, strength %.2f, rest z %.1f\n",
                GetParam().file, arrival, engine::Time::time(), body->MaxCount() - body->Count(),
                scene.finish->MultiplyCircle(), scene.finish->Multiply(), scene.cannon->LastStrength(), rest.z);
    EXPECT_TRUE(panel);
    EXPECT_EQ(scene.cannon->Shots(), 1);
    EXPECT_FALSE(scene.player->IsDead());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlayTest,
                         ::testing::Values(PlayCase{"level1.json"}, PlayCase{"level2.json"}, PlayCase{"level3.json"},
                                           PlayCase{"level7.json"}, PlayCase{"level8.json"}, PlayCase{"bonus1.json"}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
