// Slow motion: one routine per request (a new one replaces it), the hold in real seconds, the
// return ramp; and the rule that no sequence of requests, breaks, attacks, deaths, revivals and
// scene changes leaves the time scale below 1.
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "platform/engine/SceneManager.h"

namespace {

using chartest::Level;
using combattest::TestBlade;
using engine::Time;
using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;

std::vector<float> Record(Level& level, int frames) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
        level.Frames(1);
        scales.push_back(Time::timeScale());
    }
    return scales;
}

int CountOf(const std::vector<float>& v, float value) {
    int n = 0;
    for (float x : v) n += std::abs(x - value) < 1e-6f;
    return n;
}

TEST(SlowMoManagerTest, HoldsForTheDurationInRealSecondsThenReturns) {
    Level level;
    auto& slow = engine::GameObject::Create("SlowMoManager").AddComponent<game::SlowMoManager>();
    level.Frames(1);
    // A touch: 0.2 for 0.3 real seconds (18 frames of 1/60 s), then at once 1.
    slow.ActivateSlowMo(0.2f, 0, 0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    std::vector<float> touch = Record(level, 30);
    EXPECT_NEAR(CountOf(touch, 0.2f), 18, 1);
    EXPECT_EQ(CountOf(touch, 0.2f) + CountOf(touch, 1), 30);
    // The grenade's: 0.4 for half a real second, a climb in equal steps short of 0.7 for as many
    // frames as it takes t to pass 0.325 in fixed steps (17), then 1.
    slow.ActivateSlowMo(0.4f, 0.65f, 0.5f);
    std::vector<float> blast = Record(level, 60);
    std::size_t i = 0;
    while (i < blast.size() && std::abs(blast[i] - 0.4f) < 1e-6f) ++i;
    EXPECT_NEAR(static_cast<int>(i), 30 + 1, 1);  // the hold, and the climb's first step at 0.4
    int climb = 0;
    for (; i < blast.size() && blast[i] < 1; ++i, ++climb) {
        EXPECT_GT(blast[i], blast[i - 1]);
        EXPECT_LT(blast[i], 0.7f);
    }
    EXPECT_EQ(climb + 1, 17);
    for (; i < blast.size(); ++i) EXPECT_FLOAT_EQ(blast[i], 1);
}

TEST(SlowMoManagerTest, ASecondRequestReplacesTheFirstWhichNeverRestoresAnything) {
    Level level;
    auto& slow = engine::GameObject::Create("SlowMoManager").AddComponent<game::SlowMoManager>();
    level.Frames(1);
    slow.ActivateSlowMo(0.1f, 0, 2);
    level.Frames(5);
    slow.ActivateSlowMo(0.5f, 0, 0.2f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    level.Frames(20);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    Time::SetTimeScale(0.3f);  // someone else's: the first request, long over its hold, leaves it
    level.Frames(150);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    // Deactivating sets 1 at once; a running request still ends its own way.
    slow.ActivateSlowMo(0.25f, 0, 0.5f);
    slow.DeactivateSlowMo();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    game::SlowmoToggler toggler;
    toggler.Slowmo(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    toggler.Slowmo(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// ---------------------------------------------------------------- never stuck

enum class Step { Touch, Blast, Endless, Break, Deactivate, Attack, Die, Revive, SceneChange, Wait };

const char* StepName(Step s) {
    switch (s) {
        case Step::Touch: return "touch";
        case Step::Blast: return "blast";
        case Step::Endless: return "endless";
        case Step::Break: return "break";
        case Step::Deactivate: return "deactivate";
        case Step::Attack: return "attack";
        case Step::Die: return "die";
        case Step::Revive: return "revive";
        case Step::SceneChange: return "scene change";
        case Step::Wait: return "wait";
    }
    return "?";
}

// A fight: the hub, the slow-motion service, an armed player falling onto a standing enemy.
struct Fight {
    game::Player* player = nullptr;
    void Build() {
        engine::GameObject::Create("General").AddComponent<game::General>();
        player = &chartest::SpawnPlayer({0.5f, 8, 0});
        content::BuildCombatRig(player);
        combattest::RegisterTestWeapon(*player, Weapons::Katana);
        combattest::SpawnEnemy({0, 0, 0});
    }
};

TEST(TimeScaleTest, EverySequenceEndsAtNormalSpeed) {
    using S = Step;
    const std::vector<std::vector<Step>> sequences = {
        {S::Touch},
        {S::Touch, S::Break},                      // a break during the touch's hold
        {S::Break, S::Touch},
        {S::Blast, S::Break, S::Touch},
        {S::Attack, S::Break},                     // a break during the cut-scene at 0.7
        {S::Attack, S::Touch, S::Wait},
        {S::Attack, S::Die},                       // death in the middle of a cut-scene
        {S::Touch, S::Die, S::Revive},
        {S::Break, S::Die, S::Revive, S::Attack},
        {S::Endless, S::Deactivate},
        {S::Blast, S::Deactivate},                 // the running request still ends its own way
        {S::Touch, S::SceneChange},
        {S::Endless, S::SceneChange},
        {S::Attack, S::SceneChange},
        {S::Break, S::SceneChange, S::Touch},
    };
    for (const auto& steps : sequences) {
        std::string trace;
        for (Step s : steps) trace += std::string(trace.empty() ? "" : ", ") + StepName(s);
        SCOPED_TRACE(trace);
        TestBlade::Reset();
        Level level;
        Fight fight;
        level.engine->SetBuildList({{"Fight", [&] {
                                         engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
                                         fight.Build();
                                     },
                                     {}}});
        fight.Build();
        level.Frames(1);
        fight.player->Push();
        fight.player->EquipWeapon(Weapons::Katana);
        for (Step s : steps) {
            game::SlowMoManager* slow = game::SlowMoManager::Instance.get();
            game::General* hub = game::General::Instance.get();
            game::Player* player = hub ? hub->Player.get() : nullptr;
            if (!player) player = engine::FindObjectOfType<game::Player>();
            switch (s) {
                case S::Touch: slow->ActivateSlowMo(0.2f, 0, 0.3f); break;
                case S::Blast: slow->ActivateSlowMo(0.4f, 0.65f, 0.5f); break;
                case S::Endless: slow->ActivateSlowMo(0.01f, 0, 1000); break;
                case S::Deactivate: slow->DeactivateSlowMo(); break;
                case S::Break: hub->PlaySlowMotion(); break;
                case S::Attack:
                    if (!player->IsUsingWeapon()) player->EquipWeapon(Weapons::Katana);
                    EXPECT_TRUE(level.RunUntil([] { return TestBlade::hits > 0; }, 4));
                    break;
                case S::Die: player->Die(); break;
                case S::Revive: player->Revive(); break;
                case S::SceneChange: engine::SceneManager::LoadScene(0); break;
                case S::Wait: break;
            }
            level.Frames(6);
        }
        level.RunUntil([] { return false; }, 4);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    }
}

}  // namespace
