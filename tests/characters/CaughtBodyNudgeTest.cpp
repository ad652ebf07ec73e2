// The rule that keeps every level finishable: a flying body that stops dropping is nudged off what
// holds it; a falling, dead or finished one never is.
#include <algorithm>
#include <functional>
#include <string>

#include "CharacterTestSupport.h"
#include "characters/CaughtBodyNudge.h"
#include "content/course/CoursePrefabs.h"
#include "flow/FinishPoint.h"

namespace {

using chartest::Level;
using engine::Vector3;

struct Flight {
    Level level;
    game::Player* player = nullptr;
    game::CaughtBodyNudge* nudge = nullptr;

    // `course` builds what the body falls onto, once the engine is up.
    Flight(const Vector3& feet, const std::function<void()>& course) {
        course();
        level.hub->FinishPoint = &engine::GameObject::Create("Finish").AddComponent<game::FinishPoint>();
        player = &chartest::SpawnPlayer(feet);
        nudge = player->GetComponent<game::CaughtBodyNudge>();
        level.Frames(1);
        player->Push();
        player->ResetVelocity();  // it collapses where it stands
        player->JoystickDirection = [] { return engine::Vector2(0); };  // nobody steers
    }
    float PelvisY() const { return player->PartsManager()->Pelvis()->transform().position().y; }
};

TEST(CaughtBodyNudge, ABodyAtRestOnALedgeIsNudgedOffItTowardsTheMiddle) {
    // A ledge off the vertical axis, with room below it.
    Flight run({4.5f, 0.2f, 0}, [] { content::MakeGroundSlab({6, -0.5f, 0}, {8, 1, 8}); });
    ASSERT_NE(run.nudge, nullptr);
    run.level.RunUntil([] { return engine::Time::time() > 3; }, 4);
    EXPECT_GT(run.PelvisY(), -0.5f);  // at rest on the ledge, not yet nudged
    EXPECT_EQ(run.nudge->Nudges(), 0);
    int nudges = 0;  // the count starts again once the body drops
    run.level.RunUntil(
        [&] {
            nudges = std::max(nudges, run.nudge->Nudges());
            return run.PelvisY() < -5;
        },
        30);
    EXPECT_LT(run.PelvisY(), -5);
    EXPECT_EQ(nudges, 1);
    EXPECT_LT(run.player->PartsManager()->Pelvis()->transform().position().x, 2.5f);  // off the ledge's inner edge
}

TEST(CaughtBodyNudge, NoNudgeWhileFallingOrDead) {
    struct Case {
        const char* name;
        void (*before)(game::Player&);
    };
    for (const Case& c : std::vector<Case>{
             {"falling", [](game::Player&) {}},
             {"dead", [](game::Player& p) { p.Die(); }},
         }) {
        SCOPED_TRACE(c.name);
        // Falling: nothing below for a long way. Dead: at rest on a slab, waiting for the revival.
        const bool falling = std::string(c.name) == "falling";
        Flight run({0, falling ? 2000.0f : 0.2f, 0}, [falling] {
            if (!falling) content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
        });
        c.before(*run.player);
        run.level.RunUntil([] { return engine::Time::time() > 12; }, 13);
        EXPECT_EQ(run.nudge->Nudges(), 0);
    }
}

}  // namespace
